#pragma once
// What a write that changes the device's stored data is known by. A window's
// change carries the captions the user knows it by: the field's, the map's,
// the curve's or the window's, so that a write that never arrives is named.
// An archive upload's writes are named by the parts of the archive, and what
// the model writes on its own (a calibration restoring a setting, a list whose
// loss the model tells itself) is the model's own and never told as the
// user's.
#include <QStringList>

#include <cstdint>
#include <utility>

class TWriteName {
public:
    enum TKind : std::uint8_t { Users, ArchiveUpload, ModelsOwn };

    explicit TWriteName(QStringList Captions) : FKind(Users), FCaptions(std::move(Captions)) {}
    // A caller with no caption at hand gives none; the write is told by a
    // general name.
    explicit TWriteName(const QString& Caption) : TWriteName(Caption.isEmpty() ? QStringList() : QStringList{ Caption })
    {
    }
    static TWriteName OfArchiveUpload() { return TWriteName(ArchiveUpload); }
    static TWriteName OfModel() { return TWriteName(ModelsOwn); }

    TKind Kind() const { return FKind; }
    // A write whose loss the user is told of.
    bool Told() const { return FKind != ModelsOwn; }
    const QStringList& Captions() const { return FCaptions; }

private:
    explicit TWriteName(TKind Kind) : FKind(Kind) {}

    TKind FKind;
    QStringList FCaptions;
};
