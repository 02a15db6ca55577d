#pragma once
#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QObject>

#include <functional>

// The program's side of logind on the system bus: it hears of sleep, waking
// and shutdown, and holds the inhibitors that give it time for them. While
// awake it holds a delay inhibitor for sleep and shutdown, so that the
// sleep steps run before the system sleeps; that inhibitor is let go once
// they ran and taken again on waking. A block inhibitor for shutdown is held
// on request (while the controller must not lose the program). logind
// ignores inhibitors when a lid closes by default, so nothing may rely on
// them. Without a bus or logind nothing happens and nothing waits: every
// call is asynchronous.
class TLogindSession : public QObject {
    Q_OBJECT
public:
    explicit TLogindSession(QDBusConnection Bus, QObject* Parent = nullptr);
    ~TLogindSession() override;

    // Listens for logind's signals and takes the delay inhibitor.
    void Start();
    // Holds or lets go of the shutdown block inhibitor.
    void SetBlockShutdown(bool On);
    bool DelayHeld() const { return FDelay.isValid(); }
    bool BlockHeld() const { return FBlock.isValid(); }

    // Before sleeping; the delay inhibitor goes when it returns.
    std::function<void()> OnSleep;
    // After waking, once the delay inhibitor was asked for again.
    std::function<void()> OnWake;
    // Before the system shuts down or the user's session ends.
    std::function<void()> OnShutdown;
    // An inhibitor was taken or let go (the ones asked for arrive later).
    std::function<void()> OnInhibitorsChanged;

private slots:
    void PrepareForSleep(bool Starting);
    void PrepareForShutdown(bool Starting);

private:
    // Asks logind for an inhibitor; Target gets its descriptor when it comes.
    void Inhibit(const QString& What, const QString& Why, const QString& Mode, QDBusUnixFileDescriptor& Target,
        const bool& StillWanted);
    void Release(QDBusUnixFileDescriptor& Inhibitor);

    QDBusConnection FBus;
    QDBusUnixFileDescriptor FDelay;
    QDBusUnixFileDescriptor FBlock;
    bool FDelayWanted = false;
    bool FBlockWanted = false;
    bool FStarted = false;
};
