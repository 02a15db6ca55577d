#pragma once
#include <algorithm>
#include <vector>

// The listeners of one event, in the order they were added. A closure is held
// at most once; one without code is not added. A listener may remove itself
// (or another) while the list is being raised: those removed before their
// turn are not called.
template <class TEvent>
class EventList {
public:
    void Add(const TEvent& Event)
    {
        if (Event && std::find(items_.begin(), items_.end(), Event) == items_.end())
            items_.push_back(Event);
    }
    void Remove(const TEvent& Event) { std::erase(items_, Event); }
    void Clear() { items_.clear(); }
    bool Contains(const TEvent& Event) const { return std::find(items_.begin(), items_.end(), Event) != items_.end(); }
    std::size_t Count() const { return items_.size(); }

    template <class... Args>
    void Raise(Args&&... args) const
    {
        const std::vector<TEvent> snapshot = items_;
        for (const TEvent& event : snapshot)
            if (Contains(event))
                event(args...);
    }

private:
    std::vector<TEvent> items_;
};
