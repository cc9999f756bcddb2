#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

// A new, empty folder under the system's temporary folder, removed with all
// it holds (read-only folders in it included) when the object goes. Others
// may enter it, so that a test can run a program as another user in it.
class TemporaryFolder {
public:
    TemporaryFolder();
    // The same under `base` instead of the system's temporary folder.
    explicit TemporaryFolder(const std::filesystem::path& base);
    ~TemporaryFolder();

    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// A tmpfs of `bytes` mounted on a folder for the object's lifetime, where
// the system lets this process mount one (as root, mostly); Mounted() says
// whether it did.
class TmpfsMount {
public:
    TmpfsMount(const std::filesystem::path& folder, std::size_t bytes);
    ~TmpfsMount();

    TmpfsMount(const TmpfsMount&) = delete;
    TmpfsMount& operator=(const TmpfsMount&) = delete;

    bool Mounted() const { return m_mounted; }

private:
    std::filesystem::path m_folder;
    bool m_mounted = false;
};

std::string ReadFile(const std::filesystem::path& file);
void WriteFile(const std::filesystem::path& file, const std::string& text);

// A text as a failed comparison shows it: its first 80 characters and,
// when there are more, how many in all.
std::string Abbreviated(const std::string& text);

// The names in a folder, sorted.
std::vector<std::string> FolderEntries(const std::filesystem::path& folder);
