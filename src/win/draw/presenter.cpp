/*
 * Decides whether a decoded picture can be shown and makes the presenter for the options: every
 * render choice but gdi gets the Direct2D presenter, which is handed the options before it is
 * returned.
 */
#include "src/win/draw/presenter.h"

#include "src/win/draw/gdi_presenter.h"
#include "src/win/draw/direct2d_presenter.h"

namespace lx::win {

bool may_go_on_screen(const DecodedImage& image, const Presenter& presenter) {
    // The presenter is asked last, so fits_bitmap() only sees a valid size here.
    return image.result >= 0 && image.source && image.source_size.valid() && image.decoded_size.valid() &&
           presenter.fits_bitmap(image.decoded_size);
}

std::unique_ptr<Presenter> make_presenter(const PresenterOptions& options) {
    if (options.render == lx::core::RenderChoice::gdi) return std::make_unique<GdiPresenter>(options);
    auto direct2d = std::make_unique<Direct2DPresenter>();
    direct2d->set_options(options);
    return direct2d;
}

}  // namespace lx::win
