#include "compile/ImageTarget.h"

#include "compile/FileCopier.h"
#include "core/SafeFileWriter.h"

namespace quorlix {

namespace {

class SaveFileTarget final : public ImageTarget, public FileCopier {
public:
    explicit SaveFileTarget(const QString& path) : m_file(path) {}

    // The writer removes its temporary file when it is destroyed without a commit.
    bool open() override { return m_file.open(); }
    bool write(const char* data, qint64 size) override { return m_file.write(data, size); }
    qint64 copyFrom(int sourceFd, qint64 size) override { return m_file.copyFrom(sourceFd, size); }
    int imageHandle() const override { return m_file.handle(); }
    bool commit() override { return m_file.commit(); }
    QString errorString() const override { return m_file.errorString(); }

private:
    SafeFileWriter m_file;
};

}  // namespace

std::unique_ptr<ImageTarget> makeSaveFileTarget(const QString& path)
{
    return std::make_unique<SaveFileTarget>(path);
}

}  // namespace quorlix
