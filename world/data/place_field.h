#pragma once
// A field of an object's place (X, Y, MapNumber, Connected). It reads as its integer; every write tells the
// object grid that the object may have moved, so the grid refiles only the objects written since it last
// looked. The object follows from the field's address (the object table is one array); a field of a
// record outside the table tells nothing. Copying the field out is deleted so that `auto v = o.X` and a
// pass through printf-style arguments fail to build: take the value (`int v = o.X`).
#include <type_traits>

// Notes a write to the place field at that address (object_grid.cpp).
void ObjectPlaceWritten(const void* field);

template <class T>
class PlaceField
{
public:
    constexpr PlaceField() = default;
    constexpr explicit PlaceField(T value) : value_(value) {}
    PlaceField(const PlaceField&) = delete;

    operator T() const { return value_; }
    T Value() const { return value_; }

    PlaceField& operator=(T value)
    {
        value_ = value;
        ObjectPlaceWritten(this);
        return *this;
    }
    PlaceField& operator=(const PlaceField& other) { return *this = other.value_; }
    PlaceField& operator+=(int delta) { return *this = static_cast<T>(value_ + delta); }
    PlaceField& operator-=(int delta) { return *this = static_cast<T>(value_ - delta); }
    PlaceField& operator++() { return *this += 1; }
    PlaceField& operator--() { return *this -= 1; }
    T operator++(int)
    {
        const T old = value_;
        *this += 1;
        return old;
    }
    T operator--(int)
    {
        const T old = value_;
        *this -= 1;
        return old;
    }

private:
    T value_{};
};

// For a function that fills a pair of cells through references (fill(T& x, T& y)): runs it on the values of
// the two fields and writes them back, returning what it returns.
template <class T, class Fill>
decltype(auto) FillPlacePair(PlaceField<T>& a, PlaceField<T>& b, Fill&& fill)
{
    T va = a;
    T vb = b;
    if constexpr (std::is_void_v<decltype(fill(va, vb))>)
    {
        fill(va, vb);
        a = va;
        b = vb;
    }
    else
    {
        auto result = fill(va, vb);
        a = va;
        b = vb;
        return result;
    }
}
