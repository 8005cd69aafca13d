#include "compile/ImageTarget.h"

#include "core/FileSystemService.h"

#include <QSaveFile>

namespace {

class SaveFileTarget final : public ImageTarget {
public:
    explicit SaveFileTarget(const QString& path) : m_file(FileSystemService::platformPath(path)) {}

    // QSaveFile removes its temporary file when it is destroyed without a commit.
    bool open() override { return m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered); }
    bool write(const char* data, qint64 size) override { return m_file.write(data, size) == size; }
    bool commit() override { return m_file.commit(); }
    QString errorString() const override { return m_file.errorString(); }

private:
    QSaveFile m_file;
};

}  // namespace

std::unique_ptr<ImageTarget> makeSaveFileTarget(const QString& path)
{
    return std::make_unique<SaveFileTarget>(path);
}
