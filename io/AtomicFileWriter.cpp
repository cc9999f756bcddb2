/*
 * Writes a file so that a regular file is replaced only when Commit succeeds: a QSaveFile holds
 * the new content aside until then, while an existing name that is not a regular file is written
 * in place through a QFile, unless the target is RegularFileOnly. The calls go Open, any number of
 * Writes, then Commit; Cancel, or the destructor, drops unfinished output. Fail records only the
 * first reason and always returns false, so callers can return it directly. WriteFileAtomically
 * runs the whole sequence and returns the message, or nullopt on success.
 */
#include "AtomicFileWriter.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <sys/stat.h>

#include <utility>

namespace {

// What an existing name that is not a regular file is, for a message.
QString NotARegularFile(const QString& fileName)
{
    struct stat status {};
    // If stat itself fails, the generic message below is used.
    if (::stat(QFile::encodeName(fileName).constData(), &status) == 0) {
        if (S_ISFIFO(status.st_mode))
            return QCoreApplication::translate("AtomicFileWriter", "It is a named pipe, not a regular file");
        if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode))
            return QCoreApplication::translate("AtomicFileWriter", "It is a device, not a regular file");
        if (S_ISSOCK(status.st_mode))
            return QCoreApplication::translate("AtomicFileWriter", "It is a socket, not a regular file");
    }
    return QCoreApplication::translate("AtomicFileWriter", "It is not a regular file");
}

} // namespace

AtomicFileWriter::AtomicFileWriter(QString fileName, WriteTarget target)
    : m_fileName(std::move(fileName))
    , m_target(target)
{
}

AtomicFileWriter::~AtomicFileWriter()
{
    // An uncommitted QSaveFile is cancelled here, so the existing file keeps its old content.
    Cancel();
}

// The file is opened unbuffered, so that every write reaches the system at
// once and its error is seen there: a buffered QSaveFile can lose the error
// of its last flush and put a short file in place. A short write is retried
// with the rest, which either goes on or reports why it cannot.
bool AtomicFileWriter::Open()
{
    // Reopening discards any unfinished output first, and clearing the error lets this attempt's
    // first failure be recorded.
    Cancel();
    m_error.clear();
    if (m_fileName.isEmpty())
        return Fail(QCoreApplication::translate("AtomicFileWriter", "No file name given"));
    const QFileInfo info(m_fileName);
    if (info.isDir())
        return Fail(QCoreApplication::translate("AtomicFileWriter", "Is a directory"));
    constexpr auto mode = QIODevice::WriteOnly | QIODevice::Unbuffered;
    // Such names, for example named pipes or devices, are written through directly, so their
    // Commit only flushes and closes.
    if (info.exists() && !info.isFile()) {
        if (m_target == WriteTarget::RegularFileOnly)
            return Fail(NotARegularFile(m_fileName));
        m_directFile = std::make_unique<QFile>(m_fileName);
        if (!m_directFile->open(mode)) {
            const QString reason = m_directFile->errorString();
            m_directFile.reset();
            return Fail(reason);
        }
        return true;
    }
    m_saveFile = std::make_unique<QSaveFile>(m_fileName);
    if (!m_saveFile->open(mode)) {
        const QString reason = m_saveFile->errorString();
        m_saveFile.reset();
        return Fail(reason);
    }
    return true;
}

bool AtomicFileWriter::Write(std::string_view bytes)
{
    QFileDevice* device = Device();
    if (!device)
        return Fail(QCoreApplication::translate("AtomicFileWriter", "The file is not open"));
    while (!bytes.empty()) {
        const qint64 written = device->write(bytes.data(), static_cast<qint64>(bytes.size()));
        // A result of 0 or -1 ends the write; the reason is read before Cancel releases the
        // device, and any later Commit fails with "not open" while keeping this reason.
        if (written <= 0) {
            const QString reason = device->errorString();
            Cancel();
            return Fail(reason);
        }
        // A partial write loops with the rest: 10 bytes with 4 written retries the last 6.
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool AtomicFileWriter::Commit()
{
    if (m_directFile) {
        const bool ok = m_directFile->flush();
        // The reason is taken before reset destroys the file; it is used only if the flush failed.
        const QString reason = m_directFile->errorString();
        m_directFile->close();
        m_directFile.reset();
        return ok || Fail(reason);
    }
    if (!m_saveFile)
        return Fail(QCoreApplication::translate("AtomicFileWriter", "The file is not open"));
    // The QSaveFile is released whether or not commit succeeded, so a failed commit cannot be
    // retried without reopening.
    const bool ok = m_saveFile->commit();
    const QString reason = m_saveFile->errorString();
    m_saveFile.reset();
    return ok || Fail(reason);
}

void AtomicFileWriter::Cancel()
{
    if (m_saveFile) {
        m_saveFile->cancelWriting();
        m_saveFile.reset();
    }
    m_directFile.reset();
}

bool AtomicFileWriter::Abandon(const QString& reason)
{
    Cancel();
    return Fail(reason);
}

bool AtomicFileWriter::Fail(const QString& reason)
{
    // A reason already recorded wins, so Abandon after a failed Write keeps the Write's reason.
    if (m_error.isEmpty())
        m_error = QCoreApplication::translate("AtomicFileWriter", "Cannot write \"%1\": %2").arg(m_fileName, reason);
    return false;
}

QFileDevice* AtomicFileWriter::Device() const
{
    // Open sets at most one of the two, so this returns the open one or null.
    if (m_saveFile)
        return m_saveFile.get();
    return m_directFile.get();
}

std::optional<QString> WriteFileAtomically(const QString& fileName,
                                           const std::function<bool(const ByteSink&)>& produce, WriteTarget target)
{
    AtomicFileWriter file(fileName, target);
    if (!file.Open())
        return file.ErrorMessage();
    if (!produce([&file](std::string_view bytes) { return file.Write(bytes); })) {
        // A failed write has given its reason; a writer that stopped on its
        // own has not.
        file.Abandon(QCoreApplication::translate("AtomicFileWriter", "The content stopped before it was complete"));
        return file.ErrorMessage();
    }
    if (!file.Commit())
        return file.ErrorMessage();
    return std::nullopt;
}
