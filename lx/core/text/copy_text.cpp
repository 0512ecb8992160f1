/*
 * Words the Korean notice for a picture copied only as a file: lack of memory has its own sentence
 * and code, and any other reason is told as too large, with the pixel size.
 */
#include "lx/core/text/copy_text.h"

#include "lx/core/text/load_error.h"

namespace lx::core {

std::wstring copy_refusal_text(CopyRefusal why, PixelSize shown, std::wstring_view full_path) {
    if (why == CopyRefusal::no_memory) {
        return error_text(L"메모리가 모자라 그림으로는 클립보드에 담지 못하고 파일만 복사했습니다.", full_path,
                          copy_no_memory_code);
    }
    const std::wstring size = std::to_wstring(shown.width) + L"×" + std::to_wstring(shown.height);
    return error_text(L"사진이 너무 커서(" + size + L") 그림으로는 클립보드에 담지 못하고 파일만 복사했습니다.",
                      full_path, copy_too_large_code);
}

}  // namespace lx::core
