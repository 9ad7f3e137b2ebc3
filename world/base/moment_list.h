#pragma once
// A moment's list of listeners: plain function pointers in the order of the registration table of the start-up
// layer (world/app/moment_table.cpp), so that the code that raises a moment names none of them.
#include <array>
#include <cstddef>
#include <initializer_list>
#include <optional>

// A death's list holds the object's own steps between the events' too.
inline constexpr std::size_t kMomentCapacity = 32;

// One moment's listeners, in the order of the registration table.
template <typename Callback>
struct MomentList
{
    constexpr MomentList(std::initializer_list<Callback> list)
    {
        for (Callback c : list)
            callbacks[count++] = c;
    }

    std::array<Callback, kMomentCapacity> callbacks{};
    std::size_t count = 0;
};

// Every callback runs, in the list's order.
template <typename... Args>
struct NotifyMoment : MomentList<void (*)(Args...)>
{
    using MomentList<void (*)(Args...)>::MomentList;

    void Raise(Args... args) const
    {
        for (std::size_t i = 0; i < this->count; ++i)
            this->callbacks[i](args...);
    }
};

// A question to the listeners: the first that answers decides and the rest are not asked;
// an empty answer passes the question on.
template <typename Answer, typename... Args>
struct AskMoment : MomentList<std::optional<Answer> (*)(Args...)>
{
    using MomentList<std::optional<Answer> (*)(Args...)>::MomentList;

    std::optional<Answer> Ask(Args... args) const
    {
        for (std::size_t i = 0; i < this->count; ++i)
            if (std::optional<Answer> answer = this->callbacks[i](args...))
                return answer;
        return std::nullopt;
    }
};
