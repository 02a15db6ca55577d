/*
 * Fills the picture lists of the tabs and the lock button from resource folders named after the
 * picture size, and picks the padlock list that fits a button.
 */
#include "mainwindow/TTabImages.h"

#include "platform/vcl/TCustomImageList.h"

namespace {

TCustomImageList* LoadList(TComponent* Owner, const QString& Name, const QString& Folder, int Size)
{
    auto* list = new TCustomImageList(Owner);
    list->SetName(Name);
    list->SetSize(Size, Size);
    // Read when first shown: of the ten sizes only those that fit are drawn.
    int index = 0;
    // Files are numbered from 0 without gaps: the first one refused ends the list, and any after
    // it stay out.
    while (list->AddFile(QStringLiteral("%1/%2/%3.png").arg(Folder).arg(Size).arg(index)) >= 0)
        ++index;
    return list;
}

} // namespace

TTabImages::TTabImages(TComponent* Owner)
{
    for (std::size_t index = 0; index < TabSizes.size(); ++index)
        FTabLists[index] = LoadList(Owner, QStringLiteral("TabImageList%1").arg(index + 1, 2, 10, QLatin1Char('0')),
            QStringLiteral(":/tabimages/tab"), TabSizes[index]);
    for (std::size_t index = 0; index < LockSizes.size(); ++index)
        FLockLists[index] = LoadList(Owner, QStringLiteral("ilLock_%1").arg(LockSizes[index]),
            QStringLiteral(":/tabimages/lock"), LockSizes[index]);
}

TCustomImageList* TTabImages::LockListFor(int Width, int Height, int VerticalMargins) const
{
    // Goes from the largest size down. With a width of 100 and 40 of free height, 64 and 48 are
    // too high; 32 needs 32 + 44 = 76 and is returned.
    for (auto list = FLockLists.rbegin(); list != FLockLists.rend(); ++list) {
        const int size = (*list)->Height();
        if (size <= Height - VerticalMargins && size + (11 * size + 4) / 8 <= Width)
            return *list;
    }
    return nullptr;
}
