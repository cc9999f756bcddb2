// AtomicFileWriter and SaveOutline with real files in a temporary folder.
#include "AtomicFileWriter.h"
#include "OutlineFile.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The same points and info go both to the save and to OutlineText, so each expected file text is
// built from the inputs the save received rather than written out by hand.
const std::vector<TPoint> kPoints = {{7, 1}, {5, 0}, {4, 0}, {2, 0}, {0, 2}, {1, 3}, {3, 4}, {4, 4}, {6, 4}, {8, 2}};
const OutlineInfo kInfo{{0, 0, 8, 4}, 2, 0};

// SaveOutline and WriteFileAtomically take the target name as a QString, so every test converts
// its path through the path's narrow native string.
QString Name(const fs::path& path)
{
    return QString::fromStdString(path.string());
}

// Gtest builds a new fixture for each test, so each test works in a TemporaryFolder of its own.
class OutlineFiles : public ::testing::Test {
protected:
    TemporaryFolder folder;
};

TEST_F(OutlineFiles, SavesEachFormat)
{
    for (const OutlineFormat format : {OutlineFormat::Csv, OutlineFormat::Json, OutlineFormat::Svg}) {
        // Each format's file is named after OutlineFormatName, so the CSV run writes outline.csv.
        const fs::path file = folder.Path() / ("outline." + std::string(OutlineFormatName(format)));
        EXPECT_EQ(SaveOutline(Name(file), format, kInfo, kPoints), std::nullopt);
        EXPECT_EQ(ReadFile(file), OutlineText(format, kInfo, kPoints));
    }
    // Exactly three entries after three successful saves shows that no temporary file stays beside
    // the saved ones.
    EXPECT_EQ(FolderEntries(folder.Path()), (std::vector<std::string>{"outline.csv", "outline.json", "outline.svg"}));
}

TEST_F(OutlineFiles, ReplacesAnEarlierFileAndKeepsItsPermissions)
{
    const fs::path file = folder.Path() / "outline.csv";
    WriteFile(file, "earlier\n");
    // The earlier file is set to owner read and write only, so the check after the save shows that
    // the replacement takes the earlier file's mode rather than a default one.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(SaveOutline(Name(file), OutlineFormat::Csv, kInfo, kPoints), std::nullopt);
    EXPECT_EQ(ReadFile(file), OutlineText(OutlineFormat::Csv, kInfo, kPoints));
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(OutlineFiles, AFolderIsNotReplaced)
{
    const fs::path sub = folder.Path() / "sub";
    fs::create_directory(sub);
    // A directory at the target name gives a message made of the quoted name and the system's
    // reason, and the directory itself stays.
    EXPECT_EQ(SaveOutline(Name(sub), OutlineFormat::Csv, kInfo, kPoints),
              QString("Cannot write \"%1\": Is a directory").arg(Name(sub)));
    EXPECT_TRUE(fs::is_directory(sub));
}

TEST_F(OutlineFiles, AMissingFolderIsNamed)
{
    const fs::path file = folder.Path() / "missing" / "outline.csv";
    // The message quotes the full target path, not the missing folder within it.
    EXPECT_EQ(SaveOutline(Name(file), OutlineFormat::Csv, kInfo, kPoints),
              QString("Cannot write \"%1\": No such file or directory").arg(Name(file)));
}

TEST_F(OutlineFiles, AReadOnlyFolderKeepsItsEarlierFile)
{
    // A process with effective user id 0 ignores directory write permission, so the save would
    // succeed and the test could not see a refusal.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders (the command's tests run it as another user)";
    const fs::path file = folder.Path() / "outline.csv";
    WriteFile(file, "earlier\n");
    // The folder keeps read and search but loses write, so no new entry can be made in it, neither
    // the final name nor anything beside it.
    fs::permissions(folder.Path(), fs::perms::owner_read | fs::perms::owner_exec);
    const auto error = SaveOutline(Name(file), OutlineFormat::Csv, kInfo, kPoints);
    ASSERT_TRUE(error);
    // Only the prefix is compared, because the reason after it comes from the system.
    EXPECT_TRUE(error->startsWith(QString("Cannot write \"%1\": ").arg(Name(file)))) << error->toStdString();
    EXPECT_EQ(Abbreviated(ReadFile(file)), "earlier\n");
    EXPECT_EQ(FolderEntries(folder.Path()), std::vector<std::string>{"outline.csv"});
}

// A cancelled write, and a writer dropped before Commit, leave the earlier
// file as it was and nothing beside it.
TEST_F(OutlineFiles, CancelledWritesLeaveTheEarlierFile)
{
    const fs::path file = folder.Path() / "outline.csv";
    WriteFile(file, "earlier\n");
    {
        // This writer runs Open, Write and Cancel in that order; after Cancel, Commit must report
        // failure rather than put the content in place.
        AtomicFileWriter writer(Name(file));
        ASSERT_TRUE(writer.Open()) << writer.ErrorMessage().toStdString();
        ASSERT_TRUE(writer.Write("x,y\n1,2\n"));
        writer.Cancel();
        EXPECT_FALSE(writer.Commit());
    }
    {
        AtomicFileWriter writer(Name(file));
        ASSERT_TRUE(writer.Open());
        // This writer has 3 << 20 bytes (3,145,728) written and then leaves scope without Commit,
        // so its destruction alone must discard the content.
        ASSERT_TRUE(writer.Write(std::string(3 << 20, 'x')));
    }
    EXPECT_EQ(Abbreviated(ReadFile(file)), "earlier\n");
    // The folder holds only the earlier name, so neither writer left its content anywhere in it.
    EXPECT_EQ(FolderEntries(folder.Path()), std::vector<std::string>{"outline.csv"});
}

// A content writer that gives up on its own, with no failed write to give
// a reason: the file is not put in place, and the failure has a message.
struct StoppingWriterRow {
    const char* name;
    // The number of bytes the content function hands to the sink before it reports failure; with 0
    // it never calls the sink.
    std::size_t bytesBeforeStopping;

    // Gtest prints the row by its name in failure messages instead of dumping its bytes.
    friend void PrintTo(const StoppingWriterRow& row, std::ostream* os) { *os << row.name; }
};

class StoppingWriter : public ::testing::TestWithParam<StoppingWriterRow> {
protected:
    TemporaryFolder folder;
};

TEST_P(StoppingWriter, IsAFailureWithAMessageAndKeepsTheEarlierFile)
{
    const fs::path file = folder.Path() / "outline.csv";
    WriteFile(file, "earlier\n");
    const std::size_t bytes = GetParam().bytesBeforeStopping;
    // The trailing && false makes the function return false even when the sink accepts the bytes,
    // and the short-circuit skips the sink when bytes is 0; with 8 it writes "xxxxxxxx" and then
    // returns false.
    const auto stopping = [bytes](const ByteSink& sink) {
        return (bytes == 0 || sink(std::string(bytes, 'x'))) && false;
    };
    // No write failed here, so the message reason must come from the content function's false
    // result.
    EXPECT_EQ(WriteFileAtomically(Name(file), stopping),
              QString("Cannot write \"%1\": The content stopped before it was complete").arg(Name(file)));
    EXPECT_EQ(Abbreviated(ReadFile(file)), "earlier\n");
    EXPECT_EQ(FolderEntries(folder.Path()), std::vector<std::string>{"outline.csv"});
}

// Each row's name becomes the test's name suffix, as in Writers/StoppingWriter.AfterALine.
INSTANTIATE_TEST_SUITE_P(Writers, StoppingWriter,
                         ::testing::Values(StoppingWriterRow{"BeforeWritingAnything", 0},
                                           StoppingWriterRow{"AfterALine", 8},
                                           StoppingWriterRow{"AfterThreeMebibytes", std::size_t{3} << 20}),
                         [](const auto& row) { return std::string(row.param.name); });

// A writer that finishes gets its file, also when it wrote nothing.
TEST_F(OutlineFiles, AWriterThatFinishesGetsItsFileEvenWhenEmpty)
{
    const fs::path file = folder.Path() / "empty.csv";
    WriteFile(file, "earlier\n");
    // The content function returns true without calling the sink, so the earlier 8-byte file must
    // be replaced by an empty one.
    EXPECT_EQ(WriteFileAtomically(Name(file), [](const ByteSink&) { return true; }), std::nullopt);
    EXPECT_EQ(ReadFile(file), "");
}

TEST_F(OutlineFiles, AFullDiskKeepsTheEarlierFileAndLeavesNoPartialOne)
{
    const fs::path small = folder.Path() / "small";
    fs::create_directory(small);
    // The mount limits the folder to 64 * 1024 = 65536 bytes, so a large save runs out of space
    // there.
    const TmpfsMount mount(small, 64 * 1024);
    // Where the mount cannot be made, the test is skipped rather than failed.
    if (!mount.Mounted())
        GTEST_SKIP() << "no size-limited tmpfs can be mounted here";
    const fs::path file = small / "outline.csv";
    WriteFile(file, "earlier\n");
    // Text a little past the free space, and text far past it.
    for (const std::size_t count : {std::size_t{7000}, std::size_t{500000}}) {
        // Every point is (-1000, 1000), so each point adds the same text to the CSV, and the two
        // counts give text of very different length.
        const std::vector<TPoint> many(count, TPoint{-1000, 1000});
        // A failed save leaves the earlier content and no partial file, and the second pass shows
        // that the first failure left the space free again.
        EXPECT_EQ(SaveOutline(Name(file), OutlineFormat::Csv, kInfo, many),
                  QString("Cannot write \"%1\": No space left on device").arg(Name(file)));
        EXPECT_EQ(Abbreviated(ReadFile(file)), "earlier\n");
        EXPECT_EQ(FolderEntries(small), std::vector<std::string>{"outline.csv"});
    }
    // What fits is written.
    EXPECT_EQ(SaveOutline(Name(file), OutlineFormat::Csv, kInfo, kPoints), std::nullopt);
    EXPECT_EQ(ReadFile(file), OutlineText(OutlineFormat::Csv, kInfo, kPoints));
}

// A pipe cannot be replaced by renaming: it is written directly and stays a
// pipe.
TEST_F(OutlineFiles, APipeIsWrittenDirectly)
{
    const fs::path fifo = folder.Path() / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The reader is opened without blocking before the save, so the save can open the pipe for
    // writing without waiting for a reader.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_EQ(SaveOutline(Name(fifo), OutlineFormat::Json, kInfo, kPoints), std::nullopt);
    // One read of up to 4096 bytes takes what the save wrote into the pipe.
    std::string received(4096, '\0');
    const ssize_t n = ::read(reader, received.data(), received.size());
    ::close(reader);
    // A failed read returns -1, which leaves the received text empty so that the comparison fails.
    received.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    EXPECT_EQ(received, OutlineText(OutlineFormat::Json, kInfo, kPoints));
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_EQ(FolderEntries(folder.Path()), std::vector<std::string>{"pipe"});
}

// ---- regular files only ----------------------------------------------------

// A name that is an existing pipe, device or socket, refused by the regular-
// files-only writes with a message that names it and says what it is; the
// name stays as it was.
struct NotRegularRow {
    const char* name;
    // The system's description of the name's type, as it appears after the quoted name in the
    // expected message.
    const char* reason;
    // Makes the name in the folder (or names an existing one) and returns it.
    fs::path (*make)(const fs::path& folder);

    friend void PrintTo(const NotRegularRow& row, std::ostream* os) { *os << row.name; }
};

fs::path MakeFifo(const fs::path& folder)
{
    const fs::path fifo = folder / "pipe";
    // EXPECT is used because a gtest ASSERT can only return from a function that returns void.
    EXPECT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    return fifo;
}

fs::path LinkToFifo(const fs::path& folder)
{
    const fs::path link = folder / "link-to-pipe";
    // The link points to a pipe, so the expected reason is the pipe's: the regular-file check
    // follows the link.
    fs::create_symlink(MakeFifo(folder), link);
    return link;
}

fs::path DevNull(const fs::path&)
{
    // The device lies outside the test folder, so the folder's entries do not change for this row.
    return "/dev/null";
}

fs::path MakeSocket(const fs::path& folder)
{
    const fs::path socketPath = folder / "socket";
    // Binding a Unix stream socket to a path makes a socket entry in the folder; the entry stays
    // after the descriptor is closed.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string name = socketPath.string();
    // The path must fit in sun_path with its terminating zero; the address was zero-filled, so
    // copying at most size - 1 characters leaves it terminated.
    EXPECT_LT(name.size(), sizeof address.sun_path);
    name.copy(address.sun_path, sizeof address.sun_path - 1);
    EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
    return socketPath;
}

class RegularFilesOnly : public ::testing::TestWithParam<NotRegularRow> {
protected:
    TemporaryFolder folder;
};

TEST_P(RegularFilesOnly, RefuseANameThatIsNotARegularFile)
{
    const NotRegularRow& row = GetParam();
    const fs::path path = row.make(folder.Path());
    // fs::status follows links, so for the link row the type recorded is the pipe's.
    const auto typeBefore = fs::status(path).type();
    const std::vector<std::string> entriesBefore = FolderEntries(folder.Path());
    // A reader on a pipe, so that a write that went through would not wait
    // for one.
    const int reader = fs::is_fifo(path) ? ::open(path.c_str(), O_RDONLY | O_NONBLOCK) : -1;
    const QString expected = QString("Cannot write \"%1\": %2").arg(Name(path), row.reason);
    EXPECT_EQ(SaveOutline(Name(path), OutlineFormat::Csv, kInfo, kPoints, WriteTarget::RegularFileOnly), expected);
    bool produced = false;
    // The content function records whether it was called, so the refusal must come before any
    // content is made.
    EXPECT_EQ(WriteFileAtomically(
                  Name(path), [&produced](const ByteSink&) { return produced = true; }, WriteTarget::RegularFileOnly),
              expected);
    EXPECT_FALSE(produced) << "refused before any content is made";
    if (reader >= 0) {
        char byte = 0;
        // With nothing written, the read returns 0 or -1, never a byte.
        EXPECT_LE(::read(reader, &byte, 1), 0) << "nothing reached the pipe";
        ::close(reader);
    }
    EXPECT_EQ(fs::status(path).type(), typeBefore);
    EXPECT_EQ(FolderEntries(folder.Path()), entriesBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Names, RegularFilesOnly,
    ::testing::Values(NotRegularRow{"NamedPipe", "It is a named pipe, not a regular file", MakeFifo},
                      NotRegularRow{"LinkToANamedPipe", "It is a named pipe, not a regular file", LinkToFifo},
                      NotRegularRow{"CharacterDevice", "It is a device, not a regular file", DevNull},
                      NotRegularRow{"Socket", "It is a socket, not a regular file", MakeSocket}),
    [](const auto& row) { return std::string(row.param.name); });

// Regular files are written as by the default writes: new ones and earlier
// ones replaced whole.
TEST_F(OutlineFiles, RegularFilesOnlyWritesRegularFiles)
{
    const fs::path file = folder.Path() / "outline.json";
    EXPECT_EQ(SaveOutline(Name(file), OutlineFormat::Json, kInfo, kPoints, WriteTarget::RegularFileOnly),
              std::nullopt);
    EXPECT_EQ(ReadFile(file), OutlineText(OutlineFormat::Json, kInfo, kPoints));
    // The second save at the same name, in CSV this time, replaces the JSON content whole, and no
    // other entry appears.
    EXPECT_EQ(SaveOutline(Name(file), OutlineFormat::Csv, kInfo, kPoints, WriteTarget::RegularFileOnly),
              std::nullopt);
    EXPECT_EQ(ReadFile(file), OutlineText(OutlineFormat::Csv, kInfo, kPoints));
    EXPECT_EQ(FolderEntries(folder.Path()), std::vector<std::string>{"outline.json"});
}

// The default writes go on writing to devices, as the command's -o does.
TEST_F(OutlineFiles, TheDefaultWritesGoOnWritingToADevice)
{
    // Without WriteTarget::RegularFileOnly a character device is accepted as a target.
    EXPECT_EQ(SaveOutline("/dev/null", OutlineFormat::Csv, kInfo, kPoints), std::nullopt);
}

} // namespace
