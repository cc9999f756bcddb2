/*
 * Makes and later removes a uniquely named test folder, mounts a sized tmpfs for a scope, and
 * reads, writes and lists files for the tests.
 */
#include "TemporaryFolder.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <sys/mount.h>
#include <system_error>

namespace fs = std::filesystem;

TemporaryFolder::TemporaryFolder()
    : TemporaryFolder(fs::temp_directory_path())
{
}

TemporaryFolder::TemporaryFolder(const fs::path& base)
{
    // mkdtemp replaces the six X in place, so the pattern must be a writable buffer; it makes the
    // folder owner-only, which the permissions call then widens.
    std::string pattern = (base / "ellipse-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder");
    m_path = pattern;
    fs::permissions(m_path, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec
                                | fs::perms::others_read | fs::perms::others_exec);
}

TemporaryFolder::~TemporaryFolder()
{
    std::error_code ignored;
    // The error-code overloads keep the destructor from throwing. Owner rights are added to each
    // folder as the iterator reaches it, before it descends into it, so read-only folders can be
    // entered and emptied.
    for (auto it = fs::recursive_directory_iterator(m_path, ignored); it != fs::recursive_directory_iterator();
         it.increment(ignored)) {
        if (it->is_directory(ignored))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    fs::remove_all(m_path, ignored);
}

TmpfsMount::TmpfsMount(const fs::path& folder, std::size_t bytes)
    : m_folder(folder)
{
    const std::string options = "size=" + std::to_string(bytes);
    // mount returns 0 on success, and only then does the destructor unmount.
    m_mounted = ::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

TmpfsMount::~TmpfsMount()
{
    // A lazy detach, so files still open inside do not block the unmount.
    if (m_mounted)
        ::umount2(m_folder.c_str(), MNT_DETACH);
}

std::string ReadFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const fs::path& file, const std::string& text)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

std::string Abbreviated(const std::string& text)
{
    constexpr std::size_t kShown = 80;
    if (text.size() <= kShown)
        return text;
    // A 100-character text gives its first 80 characters followed by "... (100 characters)".
    return text.substr(0, kShown) + "... (" + std::to_string(text.size()) + " characters)";
}

std::vector<std::string> FolderEntries(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // Directory order is unspecified, so sorting makes the list comparable.
    std::sort(names.begin(), names.end());
    return names;
}
