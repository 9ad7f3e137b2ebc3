#pragma once
// Texts of the data files that hold printf-like fields: the fields are filled in order with the given values,
// never handed to printf, so a text can neither read past its values nor write anywhere.
#include <initializer_list>
#include <string>
#include <string_view>

// Every "%[flags][width][.precision][length]<d|i|u|x|X|c|s>" field takes the next value as it stands; "%%" is one
// percent sign; a field without a value left, or of another kind, stays as written.
std::string FillTextFields(std::string_view text, std::initializer_list<std::string_view> values);
