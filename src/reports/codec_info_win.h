#pragma once
// The Windows half of the --codec-info report: the installed WIC decoders and the probe of a file
// through the decode chain.

#include "src/reports/codec_report.h"

#include <windows.h>
#include <wincodec.h>

#include <string>
#include <vector>

namespace lx::reports {

// Every registered WIC decoder with its friendly name and extensions; empty for a null factory or
// when the components cannot be enumerated.
std::vector<DecoderEntry> installed_decoders(IWICImagingFactory* factory);

// One full-size, materialized decode of `path` without colour management; a null factory gives
// E_POINTER as the result.
ProbeResult probe_file(IWICImagingFactory* factory, const std::wstring& path);

// The whole --codec-info report as UTF-8; `path` may be empty (no probe). Never fails: a null
// factory lists no decoders.
std::string codec_info_report(IWICImagingFactory* factory, const std::wstring& path);

}  // namespace lx::reports
