/*
 * Settles which presenter draws, and converts a choice to its word, back from it, and to its
 * report line. render_from_word() compares against render_word(), so each spelling is written
 * once. render_reason() repeats the branches of resolve_render() itself, so a change to the
 * default must be made in both.
 */
#include "lx/core/window/render_choice.h"

namespace lx::core {

RenderChoice resolve_render(RenderChoice asked, bool under_wine) {
    if (asked != RenderChoice::automatic) return asked;
    return under_wine ? RenderChoice::gdi : RenderChoice::software;
}

std::string_view render_word(RenderChoice choice) {
    switch (choice) {
        case RenderChoice::software: return "software";
        case RenderChoice::hardware: return "hardware";
        case RenderChoice::gdi: return "gdi";
        case RenderChoice::automatic: break;
    }
    // Also the answer for a value outside the enum.
    return "auto";
}

std::optional<RenderChoice> render_from_word(std::string_view word) {
    // The match is exact, so "GDI" gives nullopt. A new choice must be added to this list to be
    // recognised.
    for (const RenderChoice c :
         {RenderChoice::automatic, RenderChoice::software, RenderChoice::hardware, RenderChoice::gdi}) {
        if (word == render_word(c)) return c;
    }
    return std::nullopt;
}

std::string_view render_reason(RenderChoice asked, bool under_wine) {
    switch (asked) {
        case RenderChoice::software: return "Direct2D, CPU (--render 나 설정 파일이 software 로 정했다)\n";
        case RenderChoice::hardware: return "Direct2D, 그래픽 장치 (--render 나 설정 파일이 hardware 로 정했다)\n";
        case RenderChoice::gdi: return "GDI (--render 나 설정 파일이 gdi 로 정했다)\n";
        case RenderChoice::automatic: break;
    }
    if (under_wine) {
        return "GDI (Wine 위에서 돈다: Direct2D 로 그린 것은 화면에 0.2 초쯤 늦게 닿고 GDI 는 곧바로 닿는다)\n";
    }
    return "Direct2D, CPU (Windows 의 기본)\n";
}

}  // namespace lx::core
