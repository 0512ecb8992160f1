/*
 * Chooses the presenter: GdiPresenter takes the options at construction, Renderer through
 * set_options() before the caller receives it.
 */
#include "src/win/presenter.h"

#include "src/win/gdi_presenter.h"
#include "src/win/renderer.h"

namespace lx::win {

std::unique_ptr<Presenter> make_presenter(const RendererOptions& options) {
    if (options.gdi) return std::make_unique<GdiPresenter>(options);
    auto renderer = std::make_unique<Renderer>();
    renderer->set_options(options);
    return renderer;
}

}  // namespace lx::win
