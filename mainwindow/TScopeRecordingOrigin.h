#pragma once
#include "controller/TIdentyfikacjaSterownika.h"
#include "controller/archive/TArchiveContent.h"
#include "mainwindow/TScopeChannels.h"

#include <map>
#include <optional>
#include <utility>

class TScope;
class TSterownik;
struct wykres;

// What the main oscilloscope's recording was made of: the controller's
// identification, what that controller held as a file keeps it, and where
// and how each channel reads and shows the records. The recording is read and saved
// by it whatever controller or file the model holds since. While the model
// holds that controller or file its own images are current: they are taken
// only when it is about to hold another.
class TScopeRecordingOrigin {
public:
    // Channel id: the offset and value type it reads a record at.
    using TPlaces = std::map<int, std::pair<int, int>>;

    // The model holds the controller or file the recording is made of.
    void Held() { FHeld = true; }
    bool IsHeld() const { return FHeld; }
    // The model is about to hold another controller or a file: if it still
    // holds the recording's, that is taken from it and from the channels as
    // they read the records now, with the form its layout gives each value.
    void Leave(TScope& Scope, const TSterownik& Model, const TScopeChannels& Channels);
    // Whether a controller of this identification, laying its records out in
    // these places, is the one the recording was made of.
    bool MadeOf(const TIdentyfikacjaSterownika& Block, const TPlaces& Places) const;
    // The channel reads the records as it did when they were made.
    void Apply(wykres& Channel) const;
    // The form a controller value had in the layout; none for another value.
    const TScopeChannels::TValueForm* Form(int Id) const;
    const TArchiveContent& Controller() const { return FController; }

private:
    struct TReading {
        int Offset, ValueType;
        double ValueOffset, Factor, PixelScale;
        std::optional<TScopeChannels::TValueForm> Form;
    };

    bool FHeld = false;
    TIdentyfikacjaSterownika FBlock;
    TArchiveContent FController;
    std::map<int, TReading> FReadings;
};
