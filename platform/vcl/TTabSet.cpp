/*
 * Keeps a tab bar and the accepted tab index in step. The bar switches as soon as the user picks a
 * tab; UserChange then asks OnChange and either takes the new index into FIndex or puts the bar
 * back.
 */
#include "platform/vcl/TTabSet.h"

#include "platform/vcl/TFittedTabBar.h"

#include <QSignalBlocker>

TTabSet::TTabSet(TComponent* AOwner) : TWrapperControl(AOwner, new TFittedTabBar), FBar(static_cast<QTabBar*>(Inner()))
{
    FBar->setObjectName(QStringLiteral("tabs"));
    FBar->setExpanding(false);
    FBar->setDrawBase(false);
    resize(185, 21);
    connect(FBar, &QTabBar::currentChanged, this, [this](int Index) { UserChange(Index); });
}

TTabSet::~TTabSet() = default;

void TTabSet::SetTabs(const QStringList& Tabs)
{
    // The first tab added becomes current by itself; blocking the signal keeps that from reaching
    // OnChange as a user's pick.
    const QSignalBlocker block(FBar);
    while (FBar->count() > 0)
        FBar->removeTab(0);
    for (const QString& tab : Tabs)
        FBar->addTab(tab);
    FIndex = FBar->currentIndex();
}

void TTabSet::SetTabText(int Index, const QString& Text)
{
    FBar->setTabText(Index, Text);
}

int TTabSet::TabCount() const
{
    return FBar->count();
}

int TTabSet::TabIndex() const
{
    return FIndex;
}

void TTabSet::SetTabIndex(int Value)
{
    if (Value < -1 || Value >= FBar->count())
        return;
    const QSignalBlocker block(FBar);
    FBar->setCurrentIndex(Value);
    FIndex = Value;
}

void TTabSet::UserChange(int Index)
{
    if (Index == FIndex)
        return;
    // Without a handler the change is allowed. While OnChange runs, TabIndex still gives the old
    // tab.
    bool allow = true;
    if (OnChange)
        OnChange(this, Index, allow);
    if (!allow) {
        const QSignalBlocker block(FBar);
        FBar->setCurrentIndex(FIndex);
        return;
    }
    FIndex = Index;
}
