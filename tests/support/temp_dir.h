#pragma once
// A fresh folder under /tmp for one test, removed afterwards; optionally the working folder.
// A folder or file that cannot be made (a full disk) fails the test with a line that says so.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include <unistd.h>

class TempDir
{
public:
    explicit TempDir(bool enter = false)
    {
        const std::filesystem::path base = std::filesystem::temp_directory_path();
        std::string pattern = (base / "vtest.XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot make a test folder in " + base.string() + ": " + std::strerror(errno));
        path_ = pattern;
        if (enter)
        {
            previous_ = std::filesystem::current_path();
            std::filesystem::current_path(path_);
        }
    }
    ~TempDir()
    {
        if (!previous_.empty())
            std::filesystem::current_path(previous_);
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::string File(const std::string& name) const { return (path_ / name).string(); }
    // Writes a file below the folder, creating its parent folders.
    std::string Write(const std::string& name, const std::string& content) const
    {
        std::filesystem::path p = path_ / name;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream out(p, std::ios::binary);
        out << content;
        out.close();
        if (!out)
            throw std::runtime_error("cannot write the test file " + p.string());
        return p.string();
    }

private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
};
