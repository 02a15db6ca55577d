/*
 * Holds the five time-out values of a port in one Win32 record and tells a single handler when
 * they change. The field setters go through SetField and whole-record changes through SetTimeOuts;
 * both compare first, store, then call Changed, which derived classes can override. Reading never
 * calls the handler.
 */
#pragma once
#include "platform/serial/Win32Comm.h"
#include "platform/vcl/TNotifyEvent.h"
#include "platform/vcl/TPersistent.h"

// The read and write time-outs of a port as one record. Every change that
// alters the record calls the change handler; setting a value it already
// holds calls nothing.
class TCommTimeOuts : public TPersistent {
public:
    TCommTimeOuts() = default;
    explicit TCommTimeOuts(const Win32::COMMTIMEOUTS& TimeOuts) : timeOuts_(TimeOuts) {}
    // Copies the values only: OnChange stays unset in the copy, so changing the copy does not call
    // the source's handler.
    explicit TCommTimeOuts(const TCommTimeOuts& Source) : TPersistent(), timeOuts_(Source.timeOuts_) {}

    std::uint32_t ReadInterval() const { return timeOuts_.ReadIntervalTimeout; }
    // SetField gets the field by reference, so it can compare and store in place for whichever
    // value is set.
    void SetReadInterval(std::uint32_t Value) { SetField(timeOuts_.ReadIntervalTimeout, Value); }
    std::uint32_t ReadTotalMultiplier() const { return timeOuts_.ReadTotalTimeoutMultiplier; }
    void SetReadTotalMultiplier(std::uint32_t Value) { SetField(timeOuts_.ReadTotalTimeoutMultiplier, Value); }
    std::uint32_t ReadTotalConstant() const { return timeOuts_.ReadTotalTimeoutConstant; }
    void SetReadTotalConstant(std::uint32_t Value) { SetField(timeOuts_.ReadTotalTimeoutConstant, Value); }
    std::uint32_t WriteTotalMultiplier() const { return timeOuts_.WriteTotalTimeoutMultiplier; }
    void SetWriteTotalMultiplier(std::uint32_t Value) { SetField(timeOuts_.WriteTotalTimeoutMultiplier, Value); }
    std::uint32_t WriteTotalConstant() const { return timeOuts_.WriteTotalTimeoutConstant; }
    void SetWriteTotalConstant(std::uint32_t Value) { SetField(timeOuts_.WriteTotalTimeoutConstant, Value); }

    void Clear();
    void SetTimeOuts(const Win32::COMMTIMEOUTS& TimeOuts);
    void GetTimeOuts(Win32::COMMTIMEOUTS& TimeOuts) const { TimeOuts = timeOuts_; }
    // Refers to the live record: it follows later changes and is valid only as long as this
    // object.
    const Win32::COMMTIMEOUTS& TimeOuts() const { return timeOuts_; }

    TNotifyEvent OnChange;

protected:
    void AssignTo(TPersistent* Dest) override;
    virtual void Changed();

private:
    void SetField(std::uint32_t& Field, std::uint32_t Value);

    // Zeroed from the start, so Clear on a fresh object finds nothing to change and calls no
    // handler.
    Win32::COMMTIMEOUTS timeOuts_{};
};
