#pragma once

#include "compile/ImageTarget.h"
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

// A file with no name, deleted by the system when it is closed or the program ends; "/proc/self/fd/N"
// opens it again, for code that wants a path. Nothing of it is left behind, whatever way the program ends.
class AnonymousFile final {
public:
    // A new, empty file in the temporary folder (in memory when that folder cannot hold one).
    static Result<AnonymousFile> create();
    // A new file that holds everything fd gives up to its end (standard input, which can be read once).
    static Result<AnonymousFile> copyOf(int fd);

    ~AnonymousFile();
    AnonymousFile(AnonymousFile&& other) noexcept;
    AnonymousFile& operator=(AnonymousFile&& other) noexcept;
    AnonymousFile(const AnonymousFile&) = delete;
    AnonymousFile& operator=(const AnonymousFile&) = delete;

    int descriptor() const { return m_fd; }
    QString path() const;

private:
    explicit AnonymousFile(int fd) : m_fd(fd) {}

    int m_fd = -1;
};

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
