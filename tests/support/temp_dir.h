#pragma once
// A fresh folder under /tmp for one test, removed afterwards; optionally the working folder.
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

class TempDir
{
public:
    explicit TempDir(bool enter = false)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "vtest.XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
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
        std::ofstream(p, std::ios::binary) << content;
        return p.string();
    }

private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
};
