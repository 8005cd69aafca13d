/*
 * Finds and writes test files and answers message boxes in place of a user. Both message classes
 * install a callback through their m_scope member.
 */
#include "TestSupport.h"

#include <QDir>
#include <QFile>

QString fixturePath(const QString& relative)
{
    return QDir(QStringLiteral(QUORLIX_FIXTURES)).filePath(relative);
}

QString writeFile(const QString& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = QDir(dir).filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write the test file %s", qPrintable(path));
    return path;
}

// The callback uses this object's lists; m_scope is declared after them, so it is destroyed first.
MessageRecorder::MessageRecorder() : m_scope([this](const MessageRequest& request) { return answer(request); }) {}

QStringList MessageRecorder::texts() const
{
    QStringList texts;
    for (const MessageRequest& request : m_shown)
        texts.append(request.text);
    return texts;
}

MessageAnswer MessageRecorder::answer(const MessageRequest& request)
{
    m_shown.append(request);
    if (request.buttons == MessageButtons::Ok)
        return MessageAnswer::Ok;
    // Answers are used up in order: with one Yes queued, the first question gets Yes and the
    // second No.
    return m_answers.isEmpty() ? MessageAnswer::No : m_answers.takeFirst();
}

UnexpectedMessageGuard::UnexpectedMessageGuard()
    : m_scope([](const MessageRequest& request) {
          QTest::qFail(qPrintable(QStringLiteral("unexpected message box: ") + request.text), __FILE__, __LINE__);
          return request.buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::No;
      })
{
}
