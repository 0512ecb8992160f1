#pragma once
// Declarations that the mingw-w64 headers lack, written from Microsoft's public documentation.
// Each one is declared here and nowhere else.

#include <windows.h>
#include <wincodec.h>

// The codec side of a frame that can decode itself reduced, converted or turned (JPEG on Windows).
// Method order as documented: CopyPixels, GetClosestSize, GetClosestPixelFormat, DoesSupportTransform.
struct IWICBitmapSourceTransform : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE CopyPixels(const WICRect* rect, UINT width, UINT height,
                                                 WICPixelFormatGUID* format,
                                                 WICBitmapTransformOptions transform, UINT stride,
                                                 UINT buffer_size, BYTE* buffer) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetClosestSize(UINT* width, UINT* height) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetClosestPixelFormat(WICPixelFormatGUID* format) = 0;
    virtual HRESULT STDMETHODCALLTYPE DoesSupportTransform(WICBitmapTransformOptions transform,
                                                           BOOL* supported) = 0;
};
__CRT_UUID_DECL(IWICBitmapSourceTransform, 0x3b16811b, 0x6a43, 0x4ec9, 0xb7, 0x13, 0x3d, 0x5a, 0x0c,
                0x13, 0xb9, 0x40)

// The scaler's high-quality cubic mode (Windows 10 and later).
constexpr WICBitmapInterpolationMode WICBitmapInterpolationModeHighQualityCubic =
    static_cast<WICBitmapInterpolationMode>(4);

// ntdll's RtlGetVersion, looked up at run time: it reports the true version without a manifest.
using RtlGetVersionFn = LONG(WINAPI*)(PRTL_OSVERSIONINFOW);
