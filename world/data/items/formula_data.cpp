#include "world/data/items/formula_data.h"

#include "common/log.h"
#include "platform/path.h"
#include "world/base/world_lock.h"
#include "world/data/items/xml_list.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <pugixml.hpp>

CFormulaData gFormulaData;

namespace
{
constexpr size_t kMaxPrinted = 1023;
constexpr size_t kMaxPostfix = 255;
constexpr int kStackCapacity = 256;
constexpr COLORREF kFormulaColour = RGB(0, 128, 0);

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

int Precedence(char op)
{
    switch (op)
    {
    case '+':
    case '-':
        return 1;
    case '*':
    case '/':
        return 2;
    case '^':
        return 3;
    default:
        return 0; // "("
    }
}

// A fixed stack whose push on a full stack is dropped.
template <typename T>
class WorkStack
{
public:
    void Push(T value)
    {
        if (top_ + 1 < kStackCapacity)
            items_[static_cast<size_t>(++top_)] = value;
    }
    bool Empty() const { return top_ < 0; }
    T Top() const { return items_[static_cast<size_t>(top_)]; }
    T Pop() { return items_[static_cast<size_t>(top_--)]; }

private:
    std::array<T, kStackCapacity> items_{};
    int top_ = -1;
};

void Append(std::string& out, char c)
{
    if (out.size() < kMaxPostfix)
        out.push_back(c);
}

void LoadSection(const pugi::xml_node& root, const char* name, FormulaEntry (&entries)[MAX_FORMULA_ENTRY])
{
    int count = 0;
    ForEachListElement(root.child(name), "Formula", [&](const pugi::xml_node& node) {
        if (count >= MAX_FORMULA_ENTRY)
            return;
        FormulaEntry& entry = entries[count++];
        entry.ID = node.attribute("ID").as_int();
        std::strncpy(entry.Data, node.attribute("Data").as_string(), sizeof(entry.Data) - 1);
        entry.Data[sizeof(entry.Data) - 1] = '\0';
    });
}
}

void CFormulaData::LoadData(const std::string& path)
{
    struct Lists
    {
        FormulaEntry Exp[MAX_FORMULA_ENTRY];
        FormulaEntry ExcellentOption[MAX_FORMULA_ENTRY];
        FormulaEntry SetOption[MAX_FORMULA_ENTRY];
    } lists;

    pugi::xml_document doc;
    const pugi::xml_parse_result result = doc.load_file(platform::NativePath(path).c_str());
    if (!result)
        gLog.MsgBox("%s file load fail (%s)", path.c_str(), result.description());
    else
    {
        const pugi::xml_node root = doc.child("FormulaData");
        LoadSection(root, "SetOption", lists.SetOption);
        LoadSection(root, "ExcellentOption", lists.ExcellentOption);
        LoadSection(root, "Exp", lists.Exp);
    }

    // Replaced whole under the world lock: a failed load leaves every formula empty.
    CsLock world(WorldLock());
    CsLock lock(lock_);
    std::memcpy(Exp, lists.Exp, sizeof(Exp));
    std::memcpy(ExcellentOption, lists.ExcellentOption, sizeof(ExcellentOption));
    std::memcpy(SetOption, lists.SetOption, sizeof(SetOption));
}

std::string FormulaSubstitute(std::string_view formula, std::initializer_list<int> args)
{
    std::string printed;
    const int* next = args.begin();
    for (size_t i = 0; i < formula.size() && printed.size() < kMaxPrinted; ++i)
    {
        if (formula[i] == '%' && i + 1 < formula.size() && formula[i + 1] == 'd')
        {
            printed += std::to_string(next != args.end() ? *next++ : 0);
            ++i;
        }
        else
            printed.push_back(formula[i]);
    }
    if (printed.size() > kMaxPrinted)
        printed.resize(kMaxPrinted);
    return printed;
}

std::string FormulaToPostfix(std::string_view infix)
{
    std::string out;
    WorkStack<char> ops;
    for (size_t i = 0; i < infix.size(); ++i)
    {
        const char c = infix[i];
        if (IsDigit(c))
        {
            while (i < infix.size() && (IsDigit(infix[i]) || infix[i] == '.'))
                Append(out, infix[i++]);
            --i;
            Append(out, ' ');
        }
        else if (std::strchr("^*/+-", c) != nullptr && c != '\0')
        {
            while (!ops.Empty() && Precedence(ops.Top()) >= Precedence(c))
                Append(out, ops.Pop());
            ops.Push(c);
        }
        else if (c == '(')
            ops.Push(c);
        else if (c == ')')
        {
            // A ")" without its "(" ends once the stack runs empty.
            while (!ops.Empty() && ops.Top() != '(')
                Append(out, ops.Pop());
            if (!ops.Empty())
                ops.Pop();
        }
    }
    while (!ops.Empty())
        Append(out, ops.Pop());
    return out;
}

double FormulaEvaluatePostfix(std::string_view postfix)
{
    const std::string text(postfix); // atof needs the terminating zero
    WorkStack<double> values;
    auto pop = [&values]() { return values.Empty() ? -1.0 : values.Pop(); };
    for (size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        if (IsDigit(c))
        {
            values.Push(std::atof(text.c_str() + i));
            while (i + 1 < text.size() && (IsDigit(text[i + 1]) || text[i + 1] == '.'))
                ++i;
            continue;
        }
        if (std::strchr("^*/+-", c) == nullptr || c == '\0')
            continue;
        const double b = pop();
        const double a = pop();
        switch (c)
        {
        case '*':
            values.Push(a * b);
            break;
        case '+':
            values.Push(a + b);
            break;
        case '-':
            values.Push(a - b);
            break;
        case '/':
            values.Push(b != 0.0 ? a / b : 0.0);
            break;
        default:
            values.Push(std::pow(a, b));
            break;
        }
    }
    return values.Empty() ? 0.0 : values.Top();
}

double CFormulaData::EvaluateWith(std::string_view formula, std::initializer_list<int> args) const
{
    const std::string printed = FormulaSubstitute(formula, args);
    int balance = 0;
    double result;
    {
        CsLock lock(lock_);
        for (char c : printed)
            balance += c == '(' ? 1 : c == ')' ? -1 : 0;
        result = FormulaEvaluatePostfix(FormulaToPostfix(printed));
    }
    if (balance != 0)
        gLog.LogAddColor(kFormulaColour, "[MasterySet] Formula - %s", printed.c_str());
    return result;
}
