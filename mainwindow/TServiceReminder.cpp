/*
 * Shows the time left to a service either as whole hours or as an entry of the distance list,
 * under one caption that follows the view. Show reads the model anew on each call and brings both
 * views up to date, then makes one of them visible. No flag keeps the choice: the visibility of
 * the hours field is the record that HoursShown reads back.
 */
#include "mainwindow/TServiceReminder.h"

#include "controller/TSterownik.h"
#include "controls/TSpinner.h"
#include "foundation/TModulJezyka.h"
#include "platform/vcl/TComboBox.h"
#include "platform/vcl/TEdit.h"
#include "platform/vcl/TFont.h"
#include "platform/vcl/TLabel.h"

#include <cmath>

namespace {
constexpr TColor Overdue = 0x0000FF, Ahead = 0x008000;
}

TServiceReminder::TServiceReminder(const TSterownik& Model, const TModulJezyka& Language, const TControls& Controls)
    : FModel(Model)
    , FLanguage(Language)
    , FControls(Controls)
{
}

bool TServiceReminder::HoursShown() const
{
    return FControls.Hours->Visible();
}

void TServiceReminder::Show(bool ShowHours, bool UpdateDistance)
{
    const bool on = FModel.IsServiceReminderOn();
    const std::int64_t seconds = FModel.SecondsToService();
    TComboBox& distances = *FControls.Distances;
    if (!on) {
        distances.SetItemIndex(0);
    } else if (UpdateDistance) {
        // The 1800 rounds to the nearest whole distance: 50 at 5400 seconds gives 271800 / 3600 =
        // 75. The first item from 1 on that reaches it is selected; if none does, -1 leaves
        // nothing selected.
        const std::int64_t distance = (FControls.Speed->Position() * seconds + 1800) / 3600;
        int chosen = -1;
        for (int item = 1; item < distances.ItemCount() && chosen < 0; ++item)
            if (distances.ItemObject(item) >= distance)
                chosen = item;
        distances.SetItemIndex(chosen);
    }
    TEdit& hours = *FControls.Hours;
    // Rounding down keeps an overdue service negative: -1 second gives -1, where integer division
    // would give 0.
    hours.SetText(on ? QString::number(static_cast<std::int64_t>(std::floor(seconds / 3600.0))) : QStringLiteral("-"));
    hours.Font()->SetColor(on && seconds < 1 ? Overdue : Ahead);
    hours.SetVisible(ShowHours);
    distances.SetVisible(!ShowHours);
    const int tag = ShowHours ? HoursTag : DistanceTag;
    FControls.Caption->SetTag(tag);
    FControls.Caption->SetCaption(FLanguage.GetTagCaption(static_cast<std::uint32_t>(tag)));
    if (Changed)
        Changed();
}
