#pragma once
// The formula lists of "Character\\FormulaData.xml" and their evaluator.
#include "platform/critical_section.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

struct FormulaEntry
{
    int32_t ID = 0;
    char Data[60] = {};
};

constexpr int MAX_FORMULA_ENTRY = 30;

class CFormulaData
{
public:
    virtual ~CFormulaData() = default;

    // Clears every formula first; a file that does not parse leaves them all empty.
    void LoadData(const std::string& path);

    // Puts the integers into the formula's %d places, in order, and evaluates it. The text is never used
    // as a format: only %d is replaced, a %d without an integer left reads 0.
    template <typename... Args>
    double Evaluate(std::string_view formula, Args... args) const
    {
        return EvaluateWith(formula, {static_cast<int>(args)...});
    }
    double EvaluateWith(std::string_view formula, std::initializer_list<int> args) const;

    FormulaEntry Exp[MAX_FORMULA_ENTRY];
    FormulaEntry ExcellentOption[MAX_FORMULA_ENTRY];
    FormulaEntry SetOption[MAX_FORMULA_ENTRY];

private:
    mutable CriticalSection lock_;
};

// The formula with its %d places filled, at most 1023 characters.
std::string FormulaSubstitute(std::string_view formula, std::initializer_list<int> args);
// The postfix form of an infix formula, at most 255 characters.
std::string FormulaToPostfix(std::string_view infix);
double FormulaEvaluatePostfix(std::string_view postfix);

extern CFormulaData gFormulaData;
