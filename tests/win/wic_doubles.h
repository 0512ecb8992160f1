/*
 * Fakes and wrappers for the Windows Imaging Component, through which a test chooses what an
 * image-loading chain is told and then reads back what it did. A test enters through a
 * SteeringFactory, which opens a path as the test's own decoder, as a wrapped real one or as the
 * plain real one; that decoder hands out frames, and a frame in turn gives pixels, a metadata
 * reader or a thumbnail. Choices go in through constructor arguments and public fields, and
 * results come back in public counters and records on the same objects. A test that wants those
 * records must keep its own reference, because an object deletes itself when its last reference is
 * released.
 */
#pragma once
// Test doubles for the WIC roads that Wine does not have: a frame that can decode itself reduced
// (IWICBitmapSourceTransform), a decoder that hands out such frames, a real decoder whose frames
// offer a thumbnail, a metadata query reader with chosen answers, and a factory that forwards to
// the real one except where a test steers it.

#include "src/win/win_missing.h"

#include <windows.h>
#include <wincodec.h>
#include <wrl/client.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace lx::win::doubles {

using Microsoft::WRL::ComPtr;

// Creates a double with one reference held by the returned pointer.
template <typename T, typename... Args>
ComPtr<T> make(Args&&... args) {
    // Attach takes over the one reference that refs_ starts with. Assigning the raw pointer
    // instead would add a second one that nobody releases, and the double would stay alive for
    // good.
    ComPtr<T> p;
    p.Attach(new T(std::forward<Args>(args)...));
    return p;
}

// Gives each double its own count, starting at 1 for whoever called new. Release keeps the new
// count in a local because refs_ is gone once the object has deleted itself. For example, make
// gives 1, a QueryInterface raises it to 2, and the second Release brings it to 0 and deletes. The
// count is atomic, so references may be taken and dropped on several threads; the doubles' other
// fields have no such protection.
#define VESK_DOUBLE_REFCOUNT                                      \
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; } \
    ULONG STDMETHODCALLTYPE Release() override {                  \
        const ULONG n = --refs_;                                  \
        if (n == 0) delete this;                                  \
        return n;                                                 \
    }                                                             \
    std::atomic<ULONG> refs_{1};

// What a FakeFrame answers, filled in by the test before the frame is built. The frame takes it by
// value, so changing the original FrameSpec afterwards has no effect on the frame.
struct FrameSpec {
    UINT width = 1;
    UINT height = 1;
    WICPixelFormatGUID format = GUID_WICPixelFormat32bppPBGRA;
    // The length of this vector is taken as the bytes per pixel, so it has to agree with `format`:
    // 4 bytes for the default 32-bit format, 8 for a 64-bit one.
    std::vector<BYTE> pixel = {0x10, 0x20, 0x30, 0xFF};  // one pixel, repeated everywhere
    // Reduced copies do not read the backing: they are painted from `pixel` even when this is set,
    // so `pixel` then needs the byte count of the backing's format.
    ComPtr<IWICBitmap> backing;         // when set, pixels, size and format come from it
    bool source_transform = false;      // also answer IWICBitmapSourceTransform
    // The codec's answer to GetClosestSize; by default it takes the asked size as it is.
    std::function<void(UINT&, UINT&)> closest_size;
    // Called inside the reduced copy, after its arguments are accepted and before it is counted.
    std::function<void()> on_reduced_copy;  // runs before a reduced copy (a test may throw from it)
    ComPtr<IWICMetadataQueryReader> reader;  // null: the frame has no metadata
    UINT exif_color_space = 0;               // 0: no colour context, else an EXIF colour-space tag
    ComPtr<IWICBitmapSource> thumbnail;      // null: the codec offers no thumbnail
};

// Two WIC interfaces in one object, each with its own CopyPixels: the one with four parameters
// delivers the frame at full size, the one with eight delivers it reduced. Separate records are
// kept for the two, so a test can tell which road the chain took.
class FakeFrame final : public IWICBitmapFrameDecode, public IWICBitmapSourceTransform {
public:
    // Size and format are read from the backing once, here, so that GetSize, GetPixelFormat and
    // the bounds check in CopyPixels all work from spec_ whether or not there is a backing.
    explicit FakeFrame(FrameSpec frame_spec) : spec_(std::move(frame_spec)) {
        if (spec_.backing) {
            spec_.backing->GetSize(&spec_.width, &spec_.height);
            spec_.backing->GetPixelFormat(&spec_.format);
        }
    }

    // What the chain asked of the frame.
    UINT reduced_copies = 0;
    // The size asked for by the latest reduced copy; each one overwrites the size before it, while
    // reduced_copies keeps counting.
    UINT reduced_width = 0;
    UINT reduced_height = 0;
    // A running sum over all calls: a picture of 100 rows read whole twice gives 200, and so does
    // the same picture read twice in strips.
    std::uint64_t rows_copied = 0;  // rows delivered through the frame's own CopyPixels

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (out == nullptr) return E_POINTER;
        *out = nullptr;
        // IUnknown is answered through the frame-decode base, since both interfaces derive from it
        // and a plain cast would be ambiguous. COM also expects the same IUnknown pointer at every
        // query. The transform interface is offered only when the spec says so; otherwise the
        // caller meets a codec that cannot decode reduced.
        if (riid == __uuidof(IUnknown) || riid == __uuidof(IWICBitmapSource) || riid == __uuidof(IWICBitmapFrameDecode))
            *out = static_cast<IWICBitmapFrameDecode*>(this);
        else if (riid == __uuidof(IWICBitmapSourceTransform) && spec_.source_transform)
            *out = static_cast<IWICBitmapSourceTransform*>(this);
        else
            return E_NOINTERFACE;
        // The pointer handed out carries a reference of its own, which the caller must release.
        AddRef();
        return S_OK;
    }
    VESK_DOUBLE_REFCOUNT

    HRESULT STDMETHODCALLTYPE GetSize(UINT* width, UINT* height) override {
        if (width == nullptr || height == nullptr) return E_INVALIDARG;
        *width = spec_.width;
        *height = spec_.height;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetPixelFormat(WICPixelFormatGUID* format) override {
        if (format == nullptr) return E_INVALIDARG;
        *format = spec_.format;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetResolution(double* x, double* y) override {
        *x = *y = 96.0;
        return S_OK;
    }
    // The fake has no palette of its own to give, even if `format` is set to an indexed one.
    HRESULT STDMETHODCALLTYPE CopyPalette(IWICPalette*) override { return WINCODEC_ERR_PALETTEUNAVAILABLE; }
    HRESULT STDMETHODCALLTYPE CopyPixels(const WICRect* rect, UINT stride, UINT size, BYTE* buffer) override {
        // WIC lets a null rectangle mean the whole picture, so it is replaced by the full size
        // before the checks.
        WICRect whole = {0, 0, static_cast<INT>(spec_.width), static_cast<INT>(spec_.height)};
        if (rect == nullptr) rect = &whole;
        // The signs are checked first, because a negative sum cast to UINT would become a huge
        // number. The right and bottom edges may touch the size: with a width of 100, X = 90 and
        // Width = 10 gives 100 and passes, while Width = 11 gives 101 and is refused.
        if (rect->X < 0 || rect->Y < 0 || rect->Width < 0 || rect->Height < 0 ||
            static_cast<UINT>(rect->X + rect->Width) > spec_.width || static_cast<UINT>(rect->Y + rect->Height) > spec_.height)
            return E_INVALIDARG;
        // Added once the rectangle is accepted but before the copy itself, so a request then
        // refused for its buffer counts as well.
        rows_copied += static_cast<std::uint64_t>(rect->Height);
        if (spec_.backing) return spec_.backing->CopyPixels(rect, stride, size, buffer);
        // Without a backing all pixels are alike, so only the rectangle's size matters here and
        // its position is dropped.
        return fill(static_cast<UINT>(rect->Width), static_cast<UINT>(rect->Height), stride, size, buffer);
    }

    HRESULT STDMETHODCALLTYPE GetMetadataQueryReader(IWICMetadataQueryReader** reader) override {
        if (reader == nullptr) return E_INVALIDARG;
        *reader = nullptr;
        // A frame without metadata answers with an error code and a null pointer, not with an
        // empty reader.
        if (!spec_.reader) return WINCODEC_ERR_UNSUPPORTEDOPERATION;
        return spec_.reader.CopyTo(reader);
    }
    HRESULT STDMETHODCALLTYPE GetColorContexts(UINT count, IWICColorContext** contexts, UINT* actual) override {
        if (actual == nullptr) return E_INVALIDARG;
        *actual = spec_.exif_color_space == 0 ? 0 : 1;
        // Callers usually ask twice: with a count of 0 to learn how many contexts there are, then
        // with contexts they have created. The first call stops here with the number set to 0 or
        // 1.
        if (count == 0 || *actual == 0) return S_OK;
        // The context belongs to the caller and is only filled in, so contexts[0] must already
        // exist when count is 1 or more.
        return contexts[0]->InitializeFromExifColorSpace(spec_.exif_color_space);
    }
    HRESULT STDMETHODCALLTYPE GetThumbnail(IWICBitmapSource** out) override {
        if (out == nullptr) return E_INVALIDARG;
        if (!spec_.thumbnail) return WINCODEC_ERR_CODECNOTHUMBNAIL;
        return spec_.thumbnail.CopyTo(out);
    }

    // IWICBitmapSourceTransform: any size the codec agrees to, always in the frame's own format.
    HRESULT STDMETHODCALLTYPE CopyPixels(const WICRect* rect, UINT width, UINT height, WICPixelFormatGUID* format,
                                         WICBitmapTransformOptions transform, UINT stride, UINT size,
                                         BYTE* buffer) override {
        // Accepts only the whole frame, unrotated and in its own format, in line with what
        // GetClosestPixelFormat and DoesSupportTransform answer. A refused request leaves the
        // records untouched and does not run the hook.
        if (rect != nullptr || format == nullptr || *format != spec_.format || transform != WICBitmapTransformRotate0)
            return E_INVALIDARG;
        // Runs before the counting, so if the hook throws, reduced_copies and the recorded size
        // stay as they were.
        if (spec_.on_reduced_copy) spec_.on_reduced_copy();
        ++reduced_copies;
        reduced_width = width;
        reduced_height = height;
        // Nothing is scaled: the asked size is painted with the one pixel, so a test can check
        // sizes and roads here but not the quality of the reduction.
        return fill(width, height, stride, size, buffer);
    }
    HRESULT STDMETHODCALLTYPE GetClosestSize(UINT* width, UINT* height) override {
        // The hook changes the caller's numbers in place. One that knows only 400 x 300 turns a
        // question about 380 x 280 into 400 x 300; with no hook the numbers stay, which says that
        // any size will do.
        if (spec_.closest_size) spec_.closest_size(*width, *height);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetClosestPixelFormat(WICPixelFormatGUID* format) override {
        *format = spec_.format;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DoesSupportTransform(WICBitmapTransformOptions transform, BOOL* supported) override {
        *supported = transform == WICBitmapTransformRotate0;
        return S_OK;
    }

private:
    // Private, as in the other doubles, so that one cannot be put on the stack or deleted
    // directly: Release is the way it ends.
    ~FakeFrame() = default;

    // Paints width x height copies of the spec's pixel into the caller's buffer, for full-size
    // copies without a backing and for all reduced ones.
    HRESULT fill(UINT width, UINT height, UINT stride, UINT size, BYTE* buffer) const {
        const std::size_t pixel = spec_.pixel.size();
        // The last row needs only its pixels, not a full stride. For 3 x 2 pixels of 4 bytes with
        // a stride of 16, 16 * 1 + 12 = 28 bytes are enough, not 32. The products are taken in 64
        // bits so that large sizes do not wrap, and a height of 0 is handled apart because 0 - 1
        // would wrap in an unsigned type.
        if (buffer == nullptr || static_cast<std::uint64_t>(width) * pixel > stride ||
            static_cast<std::uint64_t>(stride) * (height == 0 ? 0 : height - 1) + width * pixel > size)
            return E_INVALIDARG;
        for (UINT y = 0; y < height; ++y) {
            // Rows start a stride apart; any padding between the end of one row and the start of
            // the next is left as the caller had it.
            BYTE* row = buffer + static_cast<std::size_t>(y) * stride;
            for (UINT x = 0; x < width; ++x) std::memcpy(row + x * pixel, spec_.pixel.data(), pixel);
        }
        return S_OK;
    }

    FrameSpec spec_;
};

// A decoder that is ready from the start: its frames are given to the constructor, not read from a
// stream or a file. Asking for an index again gives the same frame object, so the test can keep a
// pointer to a frame and read its counters after the chain has run.
class FakeDecoder final : public IWICBitmapDecoder {
public:
    // A failing count_result makes only GetFrameCount fail; GetFrame goes on serving the frames it
    // was given.
    explicit FakeDecoder(std::vector<ComPtr<IWICBitmapFrameDecode>> frames, HRESULT count_result = S_OK)
        : frames_(std::move(frames)), count_result_(count_result) {}

    // The index of the latest frame handed out; it keeps this starting value until GetFrame has
    // succeeded once.
    UINT last_frame_index = 0xFFFFFFFFu;
    GUID container = GUID_NULL;  // GUID_NULL: the decoder does not name its container
    ComPtr<IWICBitmapSource> preview;    // null: the codec offers no preview
    ComPtr<IWICBitmapSource> thumbnail;  // null: the container holds no thumbnail

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (out == nullptr) return E_POINTER;
        *out = nullptr;
        if (riid != __uuidof(IUnknown) && riid != __uuidof(IWICBitmapDecoder)) return E_NOINTERFACE;
        *out = static_cast<IWICBitmapDecoder*>(this);
        AddRef();
        return S_OK;
    }
    VESK_DOUBLE_REFCOUNT

    HRESULT STDMETHODCALLTYPE QueryCapability(IStream*, DWORD*) override { return E_NOTIMPL; }
    // Not needed, as the frames are there from construction; a caller that tries to initialise the
    // decoder itself gets an error.
    HRESULT STDMETHODCALLTYPE Initialize(IStream*, WICDecodeOptions) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetContainerFormat(GUID* format) override {
        if (container == GUID_NULL) return E_NOTIMPL;
        *format = container;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetDecoderInfo(IWICBitmapDecoderInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CopyPalette(IWICPalette*) override { return WINCODEC_ERR_PALETTEUNAVAILABLE; }
    // Metadata is offered by the frames alone, not by the container.
    HRESULT STDMETHODCALLTYPE GetMetadataQueryReader(IWICMetadataQueryReader**) override {
        return WINCODEC_ERR_UNSUPPORTEDOPERATION;
    }
    HRESULT STDMETHODCALLTYPE GetPreview(IWICBitmapSource** out) override {
        if (out == nullptr) return E_INVALIDARG;
        if (!preview) return WINCODEC_ERR_UNSUPPORTEDOPERATION;
        return preview.CopyTo(out);
    }
    HRESULT STDMETHODCALLTYPE GetColorContexts(UINT, IWICColorContext**, UINT*) override {
        return WINCODEC_ERR_UNSUPPORTEDOPERATION;
    }
    HRESULT STDMETHODCALLTYPE GetThumbnail(IWICBitmapSource** out) override {
        if (out == nullptr) return E_INVALIDARG;
        if (!thumbnail) return WINCODEC_ERR_CODECNOTHUMBNAIL;
        return thumbnail.CopyTo(out);
    }
    HRESULT STDMETHODCALLTYPE GetFrameCount(UINT* count) override {
        // On failure the caller's count is not written, so the caller has to look at the result
        // before using it.
        if (FAILED(count_result_)) return count_result_;
        *count = static_cast<UINT>(frames_.size());
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetFrame(UINT index, IWICBitmapFrameDecode** frame) override {
        if (frame == nullptr) return E_INVALIDARG;
        *frame = nullptr;
        // Indices run from 0 to one less than the number of frames. With two frames, index 2 is
        // refused and last_frame_index keeps its earlier value.
        if (index >= frames_.size()) return WINCODEC_ERR_FRAMEMISSING;
        last_frame_index = index;
        return frames_[index].CopyTo(frame);
    }

private:
    ~FakeDecoder() = default;
    std::vector<ComPtr<IWICBitmapFrameDecode>> frames_;
    HRESULT count_result_;
};

// One answer of the query reader: a VT_UI2 or VT_UI4 number, or a VT_LPWSTR text.
struct QueryAnswer {
    // Selects which of the other two fields is read: `number` for VT_UI2 and VT_UI4, `text` for
    // VT_LPWSTR. A VT_UI2 answer keeps only the low 16 bits of `number`.
    VARTYPE type = VT_UI2;
    ULONG number = 0;
    std::wstring text;
};

// Looks a query up as plain text in a map. The path is not parsed, so an answer is found only
// under exactly the spelling the chain uses, and a nested block needs an entry for each full path.
class FakeQueryReader final : public IWICMetadataQueryReader {
public:
    explicit FakeQueryReader(std::map<std::wstring, QueryAnswer> answers) : answers_(std::move(answers)) {}

    // The queries in the order they came, repeated ones and those without an answer included, so a
    // test can also check what was looked for in vain.
    std::vector<std::wstring> asked;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (out == nullptr) return E_POINTER;
        *out = nullptr;
        if (riid != __uuidof(IUnknown) && riid != __uuidof(IWICMetadataQueryReader)) return E_NOINTERFACE;
        *out = static_cast<IWICMetadataQueryReader*>(this);
        AddRef();
        return S_OK;
    }
    VESK_DOUBLE_REFCOUNT

    HRESULT STDMETHODCALLTYPE GetContainerFormat(GUID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetLocation(UINT, WCHAR*, UINT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetMetadataByName(LPCWSTR name, PROPVARIANT* value) override {
        asked.emplace_back(name);
        const auto it = answers_.find(name);
        if (it == answers_.end()) return WINCODEC_ERR_PROPERTYNOTFOUND;
        // With nowhere to put the value, the call only tells whether the query has an answer.
        if (value == nullptr) return S_OK;
        // Clears the caller's variant without freeing anything, so whatever it held before has to
        // be released by the caller. A type not handled below keeps the zero value set here.
        PropVariantInit(value);
        value->vt = it->second.type;
        if (it->second.type == VT_UI2) value->uiVal = static_cast<USHORT>(it->second.number);
        else if (it->second.type == VT_UI4) value->ulVal = it->second.number;
        else if (it->second.type == VT_LPWSTR) {
            // One character more than the text, for the terminating zero that c_str() supplies:
            // "abc" takes 4 * 2 = 8 bytes with Windows' 2-byte wchar_t.
            const std::size_t bytes = (it->second.text.size() + 1) * sizeof(wchar_t);
            // The caller frees the text with PropVariantClear, which expects memory from
            // CoTaskMemAlloc; a pointer into answers_ or memory from new would break there.
            value->pwszVal = static_cast<LPWSTR>(CoTaskMemAlloc(bytes));
            std::memcpy(value->pwszVal, it->second.text.c_str(), bytes);
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetEnumerator(IEnumString**) override { return E_NOTIMPL; }

private:
    ~FakeQueryReader() = default;
    std::map<std::wstring, QueryAnswer> answers_;
};

// Stands in for a codec's metadata reader that faults on a damaged file, which the chain must never
// reach: every call is counted (a real fault would end the process) and refused.
class FaultingQueryReader final : public IWICMetadataQueryReader {
public:
    // Counts the four metadata methods only. Asking for an interface, or holding and releasing the
    // reader, is not counted, so the chain may carry the reader around and the count still stays
    // 0.
    int calls = 0;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (out == nullptr) return E_POINTER;
        *out = nullptr;
        if (riid != __uuidof(IUnknown) && riid != __uuidof(IWICMetadataQueryReader)) return E_NOINTERFACE;
        *out = static_cast<IWICMetadataQueryReader*>(this);
        AddRef();
        return S_OK;
    }
    VESK_DOUBLE_REFCOUNT

    HRESULT STDMETHODCALLTYPE GetContainerFormat(GUID*) override { return refuse(); }
    HRESULT STDMETHODCALLTYPE GetLocation(UINT, WCHAR*, UINT*) override { return refuse(); }
    HRESULT STDMETHODCALLTYPE GetMetadataByName(LPCWSTR, PROPVARIANT*) override { return refuse(); }
    HRESULT STDMETHODCALLTYPE GetEnumerator(IEnumString**) override { return refuse(); }

private:
    ~FaultingQueryReader() = default;
    // The one place where the metadata methods end up, so that none of them can answer without
    // being counted.
    HRESULT refuse() {
        ++calls;
        return E_UNEXPECTED;
    }
};

// A colour transformer that works on 8-bit channels only: it refuses 64-bit output formats and
// delivers 32-bit BGRA, taking the high byte of each channel of a 64bppPRGBA source (colours are
// left as they are: only the road through the chain matters here).
class EightBitTransform final : public IWICColorTransform {
public:
    // The output formats the chain tried, in order and refused ones included. A chain that asks
    // for 64 bits and then falls back to 32 leaves two entries.
    std::vector<WICPixelFormatGUID> offered;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (out == nullptr) return E_POINTER;
        *out = nullptr;
        if (riid != __uuidof(IUnknown) && riid != __uuidof(IWICBitmapSource) && riid != __uuidof(IWICColorTransform))
            return E_NOINTERFACE;
        *out = static_cast<IWICColorTransform*>(this);
        AddRef();
        return S_OK;
    }
    VESK_DOUBLE_REFCOUNT

    HRESULT STDMETHODCALLTYPE GetSize(UINT* w, UINT* h) override {
        // There is a source only after an Initialize that succeeded; until then the size, the
        // format and the pixels are answered with a not-initialised error.
        return source_ ? source_->GetSize(w, h) : WINCODEC_ERR_NOTINITIALIZED;
    }
    HRESULT STDMETHODCALLTYPE GetPixelFormat(WICPixelFormatGUID* format) override {
        if (!source_) return WINCODEC_ERR_NOTINITIALIZED;
        *format = output_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetResolution(double* x, double* y) override { return source_->GetResolution(x, y); }
    HRESULT STDMETHODCALLTYPE CopyPalette(IWICPalette*) override { return WINCODEC_ERR_PALETTEUNAVAILABLE; }
    HRESULT STDMETHODCALLTYPE CopyPixels(const WICRect* rect, UINT stride, UINT size, BYTE* buffer) override {
        if (!source_) return WINCODEC_ERR_NOTINITIALIZED;
        WICPixelFormatGUID in = {};
        source_->GetPixelFormat(&in);
        // A source in another format is copied straight through, with no change of layout. The
        // caller's stride and size then have to suit the source's own pixels.
        if (in != GUID_WICPixelFormat64bppPRGBA) return source_->CopyPixels(rect, stride, size, buffer);
        UINT w = 0;
        UINT h = 0;
        source_->GetSize(&w, &h);
        WICRect whole = {0, 0, static_cast<INT>(w), static_cast<INT>(h)};
        if (rect == nullptr) rect = &whole;
        // Holds one row of four 16-bit channels per pixel and is used again for each row, so the
        // memory needed does not grow with the picture's height.
        std::vector<std::uint16_t> row(static_cast<std::size_t>(rect->Width) * 4);
        for (INT y = 0; y < rect->Height; ++y) {
            // The source is asked for one row at a time, at its place in the source's own
            // coordinates, while the output below starts at row 0 of the caller's buffer.
            const WICRect line = {rect->X, rect->Y + y, rect->Width, 1};
            // A 64-bit pixel takes 8 bytes, so for a single row the stride and the buffer size are
            // the same: 100 pixels need 800 bytes.
            const HRESULT hr = source_->CopyPixels(&line, rect->Width * 8, rect->Width * 8, reinterpret_cast<BYTE*>(row.data()));
            // A failure part of the way down ends the copy; the rows already converted stay in the
            // caller's buffer.
            if (FAILED(hr)) return hr;
            BYTE* out = buffer + static_cast<std::size_t>(y) * stride;
            for (INT x = 0; x < rect->Width; ++x) {
                // The source's order is red, green, blue, alpha and the output's is blue, green,
                // red, alpha, so channels 0 and 2 change places. Shifting by 8 keeps the high
                // byte: 0x80FF becomes 0x80.
                out[4 * x + 0] = static_cast<BYTE>(row[4 * x + 2] >> 8);
                out[4 * x + 1] = static_cast<BYTE>(row[4 * x + 1] >> 8);
                out[4 * x + 2] = static_cast<BYTE>(row[4 * x + 0] >> 8);
                out[4 * x + 3] = static_cast<BYTE>(row[4 * x + 3] >> 8);
            }
        }
        (void)size;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Initialize(IWICBitmapSource* source, IWICColorContext*, IWICColorContext*,
                                         REFWICPixelFormatGUID format) override {
        // Noted before the check, so that refused formats are recorded too.
        offered.push_back(format);
        if (format != GUID_WICPixelFormat32bppPBGRA && format != GUID_WICPixelFormat32bppBGRA)
            return WINCODEC_ERR_UNSUPPORTEDPIXELFORMAT;
        // The source is held by reference and read only when pixels are asked for. A refused
        // format returns before this line, so an earlier successful Initialize stays in force. The
        // two colour contexts are not used.
        source_ = source;
        output_ = format;
        return S_OK;
    }

private:
    ~EightBitTransform() = default;
    ComPtr<IWICBitmapSource> source_;
    WICPixelFormatGUID output_ = {};
};

// The real factory, except that a test may hand out its own decoder for every path, give out 8-bit
// colour transformers, and count what the chain created.
// A real frame that offers `thumbnail` as its own, as a TIFF's reduced subfile or EXIF thumbnail
// does on Windows (Wine's codecs offer none).
class ThumbnailedFrame final : public IWICBitmapFrameDecode {
public:
    // Both references are shared with whoever made the frame; everything but GetThumbnail and the
    // COM basics is passed on to `real`.
    ThumbnailedFrame(ComPtr<IWICBitmapFrameDecode> real, ComPtr<IWICBitmapSource> thumbnail)
        : real_(std::move(real)), thumbnail_(std::move(thumbnail)) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (out == nullptr) return E_POINTER;
        *out = nullptr;
        // Other interfaces are refused here, not passed on to the real frame. A pointer from there
        // would lead the caller past this wrapper, and a reduced-decode interface of the real
        // codec stays hidden for the same reason.
        if (riid != __uuidof(IUnknown) && riid != __uuidof(IWICBitmapSource) &&
            riid != __uuidof(IWICBitmapFrameDecode))
            return E_NOINTERFACE;
        *out = static_cast<IWICBitmapFrameDecode*>(this);
        AddRef();
        return S_OK;
    }
    VESK_DOUBLE_REFCOUNT

    HRESULT STDMETHODCALLTYPE GetSize(UINT* w, UINT* h) override { return real_->GetSize(w, h); }
    HRESULT STDMETHODCALLTYPE GetPixelFormat(WICPixelFormatGUID* f) override { return real_->GetPixelFormat(f); }
    HRESULT STDMETHODCALLTYPE GetResolution(double* x, double* y) override { return real_->GetResolution(x, y); }
    HRESULT STDMETHODCALLTYPE CopyPalette(IWICPalette* p) override { return real_->CopyPalette(p); }
    HRESULT STDMETHODCALLTYPE CopyPixels(const WICRect* r, UINT stride, UINT size, BYTE* buffer) override {
        return real_->CopyPixels(r, stride, size, buffer);
    }
    HRESULT STDMETHODCALLTYPE GetMetadataQueryReader(IWICMetadataQueryReader** out) override {
        return real_->GetMetadataQueryReader(out);
    }
    HRESULT STDMETHODCALLTYPE GetColorContexts(UINT n, IWICColorContext** c, UINT* got) override {
        return real_->GetColorContexts(n, c, got);
    }
    HRESULT STDMETHODCALLTYPE GetThumbnail(IWICBitmapSource** out) override {
        if (out == nullptr) return E_INVALIDARG;
        // CopyTo adds the caller's reference, so the thumbnail can be asked for repeatedly and
        // still belongs to this frame as well.
        return thumbnail_.CopyTo(out);
    }

private:
    ~ThumbnailedFrame() = default;
    ComPtr<IWICBitmapFrameDecode> real_;
    ComPtr<IWICBitmapSource> thumbnail_;
};

// A real decoder whose frames offer `thumbnail` (ThumbnailedFrame).
class ThumbnailedDecoder final : public IWICBitmapDecoder {
public:
    // The one thumbnail given here is shared by all frames, whatever their index.
    ThumbnailedDecoder(ComPtr<IWICBitmapDecoder> real, ComPtr<IWICBitmapSource> thumbnail)
        : real_(std::move(real)), thumbnail_(std::move(thumbnail)) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (out == nullptr) return E_POINTER;
        *out = nullptr;
        if (riid != __uuidof(IUnknown) && riid != __uuidof(IWICBitmapDecoder)) return E_NOINTERFACE;
        *out = static_cast<IWICBitmapDecoder*>(this);
        AddRef();
        return S_OK;
    }
    VESK_DOUBLE_REFCOUNT

    HRESULT STDMETHODCALLTYPE QueryCapability(IStream* s, DWORD* c) override { return real_->QueryCapability(s, c); }
    HRESULT STDMETHODCALLTYPE Initialize(IStream* s, WICDecodeOptions o) override { return real_->Initialize(s, o); }
    HRESULT STDMETHODCALLTYPE GetContainerFormat(GUID* f) override { return real_->GetContainerFormat(f); }
    HRESULT STDMETHODCALLTYPE GetDecoderInfo(IWICBitmapDecoderInfo** i) override { return real_->GetDecoderInfo(i); }
    HRESULT STDMETHODCALLTYPE CopyPalette(IWICPalette* p) override { return real_->CopyPalette(p); }
    HRESULT STDMETHODCALLTYPE GetMetadataQueryReader(IWICMetadataQueryReader** r) override {
        return real_->GetMetadataQueryReader(r);
    }
    HRESULT STDMETHODCALLTYPE GetPreview(IWICBitmapSource** p) override { return real_->GetPreview(p); }
    HRESULT STDMETHODCALLTYPE GetColorContexts(UINT n, IWICColorContext** c, UINT* got) override {
        return real_->GetColorContexts(n, c, got);
    }
    // The container's own thumbnail is still the real decoder's answer; only the frames are
    // changed.
    HRESULT STDMETHODCALLTYPE GetThumbnail(IWICBitmapSource** t) override { return real_->GetThumbnail(t); }
    HRESULT STDMETHODCALLTYPE GetFrameCount(UINT* count) override { return real_->GetFrameCount(count); }
    HRESULT STDMETHODCALLTYPE GetFrame(UINT index, IWICBitmapFrameDecode** frame) override {
        if (frame == nullptr) return E_INVALIDARG;
        *frame = nullptr;
        ComPtr<IWICBitmapFrameDecode> real;
        const HRESULT hr = real_->GetFrame(index, &real);
        // The real decoder's error goes back as it is, and the caller's pointer is already null by
        // then.
        if (FAILED(hr)) return hr;
        *frame = new ThumbnailedFrame(real, thumbnail_);
        // The wrapper's starting reference has become the caller's, which is why it is made with
        // plain new and not held in a ComPtr here. Each call makes a new wrapper, so asking for
        // the same index twice gives two different objects.
        return S_OK;
    }

private:
    ~ThumbnailedDecoder() = default;
    ComPtr<IWICBitmapDecoder> real_;
    ComPtr<IWICBitmapSource> thumbnail_;
};

// The factory a test passes to the chain in place of the real one. Its public fields are read at
// each call, so a test can change the steering between two openings. Only opening by file name,
// colour transformers and the counters differ from the real factory; the other calls are passed on
// unchanged.
class SteeringFactory final : public IWICImagingFactory {
public:
    explicit SteeringFactory(ComPtr<IWICImagingFactory> real) : real_(std::move(real)) {}

    // Takes precedence over `wrap`. The real factory is not called then, so the path need not name
    // an existing file.
    ComPtr<IWICBitmapDecoder> decoder;  // when set, CreateDecoderFromFilename gives this one
    // When set, CreateDecoderFromFilename gives what this makes of the real decoder of the file.
    std::function<ComPtr<IWICBitmapDecoder>(const std::wstring& name, ComPtr<IWICBitmapDecoder> real)> wrap;
    bool eight_bit_transforms = false;  // colour transformers are EightBitTransform doubles
    // Only the latest one made; it is kept alive here so that its `offered` list can be read after
    // the chain has let go of it.
    ComPtr<EightBitTransform> last_transform;
    // Like the two counters below, it goes up before the real factory is called, so a creation
    // that fails is counted too.
    int scalers = 0;
    int color_contexts = 0;
    // Bitmaps made from a source, from memory or from a Windows handle go through other methods
    // and are not included.
    int bitmaps = 0;  // CreateBitmap calls
    // The path of the latest opening by file name, whichever way it was then served and even if it
    // failed.
    std::wstring opened_path;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (out == nullptr) return E_POINTER;
        *out = nullptr;
        // Only the basic factory interface is answered. Passing a request for a later one on to
        // the real factory would give the caller a pointer whose calls skip the steering and the
        // counters.
        if (riid != __uuidof(IUnknown) && riid != __uuidof(IWICImagingFactory)) return E_NOINTERFACE;
        *out = static_cast<IWICImagingFactory*>(this);
        AddRef();
        return S_OK;
    }
    VESK_DOUBLE_REFCOUNT

    HRESULT STDMETHODCALLTYPE CreateDecoderFromFilename(LPCWSTR name, const GUID* vendor, DWORD access,
                                                        WICDecodeOptions options, IWICBitmapDecoder** out) override {
        opened_path = name;
        if (decoder) return decoder.CopyTo(out);
        if (wrap) {
            ComPtr<IWICBitmapDecoder> real;
            // The wrapper needs a real decoder to build on, so the file is opened first; if that
            // fails, `wrap` is not run and the codec's own error is returned.
            const HRESULT hr = real_->CreateDecoderFromFilename(name, vendor, access, options, &real);
            if (FAILED(hr)) return hr;
            // CopyTo takes the caller's reference before the temporary pointer returned by `wrap`
            // drops its own, so the decoder outlives this statement.
            return wrap(name, real).CopyTo(out);
        }
        return real_->CreateDecoderFromFilename(name, vendor, access, options, out);
    }
    HRESULT STDMETHODCALLTYPE CreateDecoderFromStream(IStream* s, const GUID* v, WICDecodeOptions o,
                                                      IWICBitmapDecoder** out) override {
        // Opening from a stream, like opening from a file handle below, is not steered: `decoder`
        // and `wrap` have no effect, and opened_path is not set.
        return real_->CreateDecoderFromStream(s, v, o, out);
    }
    HRESULT STDMETHODCALLTYPE CreateDecoderFromFileHandle(ULONG_PTR f, const GUID* v, WICDecodeOptions o,
                                                          IWICBitmapDecoder** out) override {
        return real_->CreateDecoderFromFileHandle(f, v, o, out);
    }
    HRESULT STDMETHODCALLTYPE CreateComponentInfo(REFCLSID c, IWICComponentInfo** out) override {
        return real_->CreateComponentInfo(c, out);
    }
    HRESULT STDMETHODCALLTYPE CreateDecoder(REFGUID f, const GUID* v, IWICBitmapDecoder** out) override {
        return real_->CreateDecoder(f, v, out);
    }
    HRESULT STDMETHODCALLTYPE CreateEncoder(REFGUID f, const GUID* v, IWICBitmapEncoder** out) override {
        return real_->CreateEncoder(f, v, out);
    }
    HRESULT STDMETHODCALLTYPE CreatePalette(IWICPalette** out) override { return real_->CreatePalette(out); }
    HRESULT STDMETHODCALLTYPE CreateFormatConverter(IWICFormatConverter** out) override {
        return real_->CreateFormatConverter(out);
    }
    HRESULT STDMETHODCALLTYPE CreateBitmapScaler(IWICBitmapScaler** out) override {
        ++scalers;
        return real_->CreateBitmapScaler(out);
    }
    HRESULT STDMETHODCALLTYPE CreateBitmapClipper(IWICBitmapClipper** out) override {
        return real_->CreateBitmapClipper(out);
    }
    HRESULT STDMETHODCALLTYPE CreateBitmapFlipRotator(IWICBitmapFlipRotator** out) override {
        return real_->CreateBitmapFlipRotator(out);
    }
    HRESULT STDMETHODCALLTYPE CreateStream(IWICStream** out) override { return real_->CreateStream(out); }
    HRESULT STDMETHODCALLTYPE CreateColorContext(IWICColorContext** out) override {
        ++color_contexts;
        return real_->CreateColorContext(out);
    }
    HRESULT STDMETHODCALLTYPE CreateColorTransformer(IWICColorTransform** out) override {
        if (!eight_bit_transforms) return real_->CreateColorTransformer(out);
        // A new double for each request, so that the formats offered to one transformer are not
        // mixed with those offered to another.
        last_transform = make<EightBitTransform>();
        return last_transform.CopyTo(out);
    }
    HRESULT STDMETHODCALLTYPE CreateBitmap(UINT w, UINT h, REFWICPixelFormatGUID f, WICBitmapCreateCacheOption o,
                                           IWICBitmap** out) override {
        ++bitmaps;
        return real_->CreateBitmap(w, h, f, o, out);
    }
    HRESULT STDMETHODCALLTYPE CreateBitmapFromSource(IWICBitmapSource* s, WICBitmapCreateCacheOption o,
                                                     IWICBitmap** out) override {
        return real_->CreateBitmapFromSource(s, o, out);
    }
    HRESULT STDMETHODCALLTYPE CreateBitmapFromSourceRect(IWICBitmapSource* s, UINT x, UINT y, UINT w, UINT h,
                                                         IWICBitmap** out) override {
        return real_->CreateBitmapFromSourceRect(s, x, y, w, h, out);
    }
    HRESULT STDMETHODCALLTYPE CreateBitmapFromMemory(UINT w, UINT h, REFWICPixelFormatGUID f, UINT stride, UINT size,
                                                     BYTE* buffer, IWICBitmap** out) override {
        return real_->CreateBitmapFromMemory(w, h, f, stride, size, buffer, out);
    }
    HRESULT STDMETHODCALLTYPE CreateBitmapFromHBITMAP(HBITMAP b, HPALETTE p, WICBitmapAlphaChannelOption o,
                                                      IWICBitmap** out) override {
        return real_->CreateBitmapFromHBITMAP(b, p, o, out);
    }
    HRESULT STDMETHODCALLTYPE CreateBitmapFromHICON(HICON i, IWICBitmap** out) override {
        return real_->CreateBitmapFromHICON(i, out);
    }
    HRESULT STDMETHODCALLTYPE CreateComponentEnumerator(DWORD types, DWORD options, IEnumUnknown** out) override {
        return real_->CreateComponentEnumerator(types, options, out);
    }
    HRESULT STDMETHODCALLTYPE CreateFastMetadataEncoderFromDecoder(IWICBitmapDecoder* d,
                                                                   IWICFastMetadataEncoder** out) override {
        return real_->CreateFastMetadataEncoderFromDecoder(d, out);
    }
    HRESULT STDMETHODCALLTYPE CreateFastMetadataEncoderFromFrameDecode(IWICBitmapFrameDecode* f,
                                                                       IWICFastMetadataEncoder** out) override {
        return real_->CreateFastMetadataEncoderFromFrameDecode(f, out);
    }
    HRESULT STDMETHODCALLTYPE CreateQueryWriter(REFGUID f, const GUID* v, IWICMetadataQueryWriter** out) override {
        return real_->CreateQueryWriter(f, v, out);
    }
    HRESULT STDMETHODCALLTYPE CreateQueryWriterFromReader(IWICMetadataQueryReader* r, const GUID* v,
                                                          IWICMetadataQueryWriter** out) override {
        return real_->CreateQueryWriterFromReader(r, v, out);
    }

private:
    ~SteeringFactory() = default;
    ComPtr<IWICImagingFactory> real_;
};

#undef VESK_DOUBLE_REFCOUNT

}  // namespace lx::win::doubles
