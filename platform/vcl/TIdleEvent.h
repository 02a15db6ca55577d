#pragma once
#include <QObject>

#include <functional>

// Work that runs once when the event loop next has nothing else to do,
// however often it was asked for meanwhile: one zero-time timer that every
// request shares.
class TIdleEvent : public QObject {
public:
    explicit TIdleEvent(std::function<void()> Handler, QObject* Parent = nullptr);
    // Asks for one run; a run already asked for takes this request too.
    void Request();
    bool Pending() const { return FTimerId != 0; }

protected:
    void timerEvent(QTimerEvent* Event) override;

private:
    std::function<void()> FHandler;
    int FTimerId = 0;
};
