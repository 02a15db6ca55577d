#pragma once
#include <cstdint>

class TFrmGui;
class TFrmSposobObslugiObd;
class TMenuItem;
class TObject;
class TSterownik;
class TTimer;

// Which way reads the vehicle's OBD: the controller's own (1) or the OBD
// module (2). Decided once a connection is up, by asking the user when both
// answered, and changed any time from the OBD menu.
class TObdHandling {
public:
    TObdHandling(TFrmGui& Gui, TSterownik& Model, TFrmSposobObslugiObd& Choice, TTimer& Timer);

    TMenuItem* menuOBDConnECU;
    TMenuItem* menuOBDConnScanner;

    // A way's rank from the link state it reported: a link up ranks above
    // one connecting, above one idle, above none.
    static int Rank(std::uint8_t WayState);
    // The connection is up: with both ways there, the choice comes shortly.
    void ConnectionUp();
    void TimerFired(TObject* Sender);
    void Set(int Type);
    // The service ends: no choice comes, an open one goes unanswered.
    void Stop();

private:
    void MenuClick(TObject* Sender);
    int AskUser();

    TFrmGui& FGui;
    TSterownik& FModel;
    TFrmSposobObslugiObd& FChoice;
    TTimer& FTimer;
};
