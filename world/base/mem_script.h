#pragma once
// The tokenizer of the plain-text data files: numbers, names, quoted strings, "//" comments.
// The whole file is read into memory and scanned in place. There is no time limit: a slow disk
// must not fail a load, and every call either consumes input or answers TOKEN_END.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum MemScriptToken : int
{
    TOKEN_NUMBER = 0,
    TOKEN_STRING = 1, // a quoted string or a name
    TOKEN_END = 2,
    TOKEN_OTHER = 3, // a byte that starts no token
};

class CMemScript
{
public:
    // Tokens, paths and error texts hold at most this many characters; longer tokens are cut.
    static constexpr size_t kMaxText = 255;

    CMemScript();
    virtual ~CMemScript() = default;

    // False with GetError set when the file cannot be opened or read.
    bool LoadFile(const std::string& path);
    // Loads text already in memory (the path only names it in messages).
    void LoadBuffer(std::string_view data, const std::string& name);
    MemScriptToken NextToken();

    float GetNumber() const { return number_; }
    const char* GetString() const { return token_.c_str(); }
    const char* GetError() const { return lastError_.c_str(); }

private:
    void SetError(const char* format);
    void ReadNumber();
    void ReadQuoted();
    MemScriptToken ReadName();
    void Keep(uint8_t byte);

    std::vector<uint8_t> buffer_;
    std::string path_;
    uint32_t position_ = 0;
    float number_ = 0.0f;
    std::string token_;
    std::string lastError_;
};
