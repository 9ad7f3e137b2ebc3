#pragma once
// Language texts shown to one player as notices. A text is data, never a format: only its first number
// field ("%d") takes the value and "%%" reads as one percent sign.
#include <initializer_list>
#include <string>
#include <string_view>

// The text with its first "%<field>" replaced by value, "%%" as one percent sign, nothing else read.
std::string FillFirstTextField(std::string_view text, char field, std::string_view value);
std::string FormatTextWithNumber(std::string_view text, int value);
// Each "%[flags][width][.precision][length]<d|i|u|x|X|c|s>" field of the text, in order, takes the next value as it
// stands, never through printf; "%%" reads as one percent sign; a field past the last value, or of another kind
// (such as "%n" or "%p"), stays as written.
std::string FillTextFields(std::string_view text, std::initializer_list<std::string_view> values);
// Notice of type 1 with language text `number` to the object.
void WorldNoticeText(int index, int number);
void WorldNoticeTextNumber(int index, int number, int value);
// Language text `number` with its "%s" fields filled by the names in order (a missing name reads empty).
std::string FillTextNames(int number, std::initializer_list<const char*> names);
// Notice of type 1 with that text to the object.
void WorldNoticeTextNames(int index, int number, std::initializer_list<const char*> names);
