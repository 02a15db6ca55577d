#pragma once
// A switch panel composer prepared from its picture set at the first
// picture it composes, so that the set is decoded only once a picture is
// wanted.
#include "mainwindow/TPictureSet.h"
#include "mainwindow/TSwitchPanelComposer.h"

#include <optional>

class TDeferredComposer {
public:
    explicit TDeferredComposer(const TPictureSet& Layers) : FLayers(Layers) {}

    // As TSwitchPanelComposer::Render.
    QImage Render(const TSwitchPanelHighlights* Highlights, const std::uint8_t* Block, int Level, int State) const
    {
        if (!FComposer)
            FComposer.emplace(FLayers.Pictures());
        return FComposer->Render(Highlights, Block, Level, State);
    }

private:
    const TPictureSet& FLayers;
    mutable std::optional<TSwitchPanelComposer> FComposer;
};
