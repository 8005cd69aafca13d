// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include "compile/ImageTarget.h"
#include "core/AnonymousFile.h"
#include "core/Result.h"

#include <QString>
#include <QtGlobal>

#include <memory>
#include <optional>

namespace quorlix {

// How an image is stored in a file: as its plain bytes, or as a load file of EPROM programmers,
// Intel HEX or Motorola S-records, whose addresses start at 0 with the image's first byte.
enum class LoadFormat { Binary, IntelHex, SRecord };

// "binary", "ihex" or "srec"; nothing for another name.
std::optional<LoadFormat> loadFormatFromName(const QString& name);

// The largest image a load file can address: 32-bit addresses.
constexpr qint64 kMaxLoadFileImage = qint64(1) << 32;

// Writes the image through to inner as a load file of that format, made by SRecord's library. The
// library writes into an anonymous file first; inner is opened only when the load file is complete,
// so nothing of the destination is touched before then.
std::unique_ptr<ImageTarget> makeLoadFileTarget(std::unique_ptr<ImageTarget> inner, LoadFormat format,
                                                qint64 imageSize);

// The plain bytes of an image read from a load file, held in an anonymous file.
struct LoadedImage {
    AnonymousFile file;
    qint64 size = 0;
};

// Reads an Intel HEX or S-record file; messages call it name. Its data must cover every address from
// 0 to its last one: a gap is reported, not filled. A load file that the library cannot parse ends
// the program with the library's message and exit status 1.
Result<LoadedImage> readLoadFile(const QString& path, LoadFormat format, const QString& name);

}  // namespace quorlix
