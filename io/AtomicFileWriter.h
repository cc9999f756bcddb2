#pragma once

#include <QFile>
#include <QSaveFile>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

// Writes a file so that it is either written whole or not at all: the bytes
// go to a temporary file beside it (QSaveFile), which replaces the file only
// on Commit. A failed or cancelled write, or a writer destroyed before
// Commit, leaves an earlier file of that name as it was and no partial file.
//
// A name that is already a device, a pipe or a socket (/dev/null, a FIFO)
// cannot be replaced by renaming: it is written directly.
//
// Every failure is kept as one line naming the file and the reason,
// `Cannot write "NAME": REASON`, in ErrorMessage().
//
// With WriteTarget::RegularFileOnly, such a name is refused instead (the
// reason says what it is), so that a file chosen in a dialog never writes
// into a device or waits on a pipe.

// Which names a write may go to.
enum class WriteTarget {
    AnyFile,         // a regular file, or a device, pipe or socket written directly
    RegularFileOnly, // a regular file (new or replaced) only
};

class AtomicFileWriter {
public:
    explicit AtomicFileWriter(QString fileName, WriteTarget target = WriteTarget::AnyFile);
    ~AtomicFileWriter();

    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;
    AtomicFileWriter(AtomicFileWriter&&) = delete;
    AtomicFileWriter& operator=(AtomicFileWriter&&) = delete;

    bool Open();
    // Writes all of `bytes` or fails; a failure cancels the file.
    bool Write(std::string_view bytes);
    // Puts the written file in place of any earlier one.
    bool Commit();
    // Drops what was written; an earlier file stays as it was.
    void Cancel();
    // Cancel, as a failure: keeps `reason` as the failure's, unless an
    // earlier failure gave one. Always false.
    bool Abandon(const QString& reason);

    const QString& FileName() const { return m_fileName; }
    const QString& ErrorMessage() const { return m_error; }

private:
    bool Fail(const QString& reason);
    QFileDevice* Device() const;

    QString m_fileName;
    WriteTarget m_target;
    std::unique_ptr<QSaveFile> m_saveFile;
    std::unique_ptr<QFile> m_directFile;
    QString m_error;
};

// Receives the bytes of a file block by block; false gives up.
using ByteSink = std::function<bool(std::string_view bytes)>;

// Writes the file `fileName` with an AtomicFileWriter from what `produce`
// hands its sink (returning false to give up): nothing when the whole file
// is in place, else the one-line message of the failure. A `produce` that
// gives up although no write failed is a failure too, with a message of its
// own: the file is never put in place unless `produce` finished.
std::optional<QString> WriteFileAtomically(const QString& fileName,
                                           const std::function<bool(const ByteSink&)>& produce,
                                           WriteTarget target = WriteTarget::AnyFile);
