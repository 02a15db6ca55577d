#pragma once
#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

// The firmware images the program carries in its embedded archives: each
// member that passes one of the image header tests, with its kind, name and
// first header bytes. Built once; the upload reads a member back whole.
class TFirmwareCatalogue {
public:
    enum TKind { Controller, ObdModule, SwitchPanel };
    static constexpr int HeaderSize = 59;
    // The archives of controller and OBD-module images, and of switch-panel
    // images.
    static constexpr int ControllerArchive = 9999;
    static constexpr int SwitchArchive = 9990;

    struct TEntry {
        TKind Kind;
        QString Name;
        QByteArray Header;
    };
    // The bytes of an embedded archive by id, nothing when there is none.
    using TSource = std::function<std::optional<QByteArray>(int Id)>;

    explicit TFirmwareCatalogue(TSource Source);
    // Where the archives come from; tests hand archives of their own.
    void SetSource(TSource Source) { FSource = std::move(Source); }

    // Appends the suitable members of one archive. A missing archive adds
    // nothing; a damaged one adds nothing and the text says why.
    QString LoadEmbeddedFirmwareImages(int ResourceId);
    const std::vector<TEntry>& Entries() const { return FEntries; }
    // A member's bytes, empty on any failure.
    QByteArray ReadMember(int ResourceId, const QString& Name) const;

private:
    TSource FSource;
    std::vector<TEntry> FEntries;
};
