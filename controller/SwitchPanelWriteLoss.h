#pragma once
// Whether the loss of a reply leaves the switch panel with a write it may
// hold only in part.
struct TTxQueItem;

// True when Item, lost for the last time, wrote bytes into one of the
// panel's blocks and no piece of it goes again.
bool IsFinalSwitchPanelWriteLoss(const TTxQueItem& Item);
