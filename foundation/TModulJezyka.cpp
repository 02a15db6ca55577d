/*
 * Keeps the translated texts in a map of sections and keys and applies them to forms. LoadLanguage
 * fills the map, and the getters turn a number or Tag into a section and key through LanguageKeys
 * before looking it up. Most lookups end in GetTextOrMark, which makes a gap visible on screen
 * instead of leaving it blank. TranslateForm offers each tagged component first to the added
 * translators, then to the rules for particular kinds, and last to the general control rule.
 */
#include "foundation/TModulJezyka.h"

#include "foundation/LanguageFile.h"
#include "foundation/LanguageLocale.h"
#include "foundation/TTagTranslator.h"
#include "platform/rcdata/RcData.h"
#include "platform/system/TSystemDialogLanguage.h"
#include "platform/vcl/TApplication.h"
#include "platform/vcl/TForm.h"
#include "platform/vcl/TMenuItem.h"
#include "platform/vcl/TSpeedButton.h"
#include "platform/vcl/TTabSheet.h"
#include "platform/zip/TZipFile.h"

using LanguageKeys::TTextKind;

bool TModulJezyka::LoadLanguage(int Id)
{
    // The requested file comes first and the fallback second; asking for the fallback language
    // itself reads just one file.
    std::vector<int> files{ Id };
    if (Id != FallbackLanguage)
        files.push_back(FallbackLanguage);

    bool stored = false;
    for (size_t i = 0; i < files.size(); ++i) {
        QStringList lines;
        if (!LoadResourceText(files[i], &lines))
            continue;
        // The first file read decides; the fallback only fills what it lacks.
        bool overwrite = i == 0;
        // Starts empty for each file, so keys ahead of the first section header are stored under
        // an empty section name.
        QString section;
        for (const QString& text : lines) {
            LanguageFile::TLine line = LanguageFile::ParseLine(text);
            if (line.Kind == LanguageFile::TLine::Section) {
                section = line.Name;
                continue;
            }
            if (line.Kind != LanguageFile::TLine::Key)
                continue;
            // The old table is dropped only when the first key turns up, so a file that is absent
            // or holds no keys does not cost the texts already loaded. If the requested file
            // yields no key, the fallback's id is recorded as the current language.
            if (!stored) {
                table_.clear();
                currentLanguage_ = files[i];
                stored = true;
            }
            // Within the requested file a repeated key keeps its last value; in the fallback the
            // first value stays, because try_emplace does not replace.
            TSection& keys = table_[section];
            if (overwrite)
                keys[line.Name] = line.Value;
            else
                keys.try_emplace(line.Name, line.Value);
        }
    }
    // Only the language part of the locale name is passed on, "ru" from "ru_RU", and it follows
    // the file that really filled the table, not the one asked for.
    if (stored && use_ == TUse::Program)
        TSystemDialogLanguage::Use(LanguageLocale::Of(currentLanguage_).name().section(u'_', 0, 0));
    return stored;
}

bool TModulJezyka::LoadResourceText(int Id, QStringList* List) const
{
    if (!List)
        return false;
    // Cleared before the lookup, so a false result for a missing file also leaves the caller with
    // an empty list.
    List->clear();
    std::optional<QByteArray> archive = RcData::Load(Id);
    if (!archive)
        return false;
    *List = LanguageFile::DecodeLines(TZipFile(*archive).ExtractFirst(QStringLiteral("*.*")));
    return true;
}

// The pointer leads into the table itself: it dangles after a LoadLanguage that stores keys, and
// SetText on the same key changes the text behind it.
const QString* TModulJezyka::FindText(const QString& Section, const QString& Key) const
{
    auto section = table_.find(Section);
    if (section == table_.end())
        return nullptr;
    auto text = section->second.find(Key);
    return text == section->second.end() ? nullptr : &text->second;
}

// Text is left alone when the key is missing, which TranslateControl relies on to keep its hints
// empty. A key with an empty text still counts as found.
bool TModulJezyka::TryGetText(const QString& Section, const QString& Key, QString& Text) const
{
    const QString* text = FindText(Section, Key);
    if (text)
        Text = *text;
    return text != nullptr;
}

QString TModulJezyka::GetText(const QString& Section, const QString& Key) const
{
    const QString* text = FindText(Section, Key);
    return text ? *text : QString();
}

QString TModulJezyka::GetTextOrMark(const QString& Section, const QString& Key, bool AllowEmpty) const
{
    const QString* text = FindText(Section, Key);
    // With AllowEmpty a missing text and an empty one look the same to the caller, and no mark is
    // made.
    if (AllowEmpty)
        return text ? *text : QString();
    return text && !text->isEmpty() ? *text : MissingTextMark(Section, Key);
}

QString TModulJezyka::MissingTextMark(const QString& Section, const QString& Key)
{
    // Section "8" and key "DTC_P0100" give "[8] -DTC_P0100", enough to find the gap in the
    // language file.
    return QStringLiteral("[%1] -%2").arg(Section, Key);
}

QString TModulJezyka::GetTagText(int32_t Tag) const
{
    LanguageKeys::TTagKeys keys = LanguageKeys::DecodeTag(Tag);
    return GetTextOrMark(keys.Section, keys.Caption);
}

QString TModulJezyka::SetControlText(TControl* Control, int32_t Tag, const QString& Text) const
{
    // Storing a non-zero Tag lets a later TranslateForm find the text again after a language
    // change, provided the form owns the control.
    Control->SetTag(Tag);
    Control->SetCaption(Text);
    return Text;
}

QString TModulJezyka::SetControlTextByTag(TControl* Control, int32_t Tag) const
{
    // Tag 0 stands for no text here: the caption is emptied rather than filled with a missing-text
    // mark.
    return SetControlText(Control, Tag, Tag == 0 ? QString() : GetTagText(Tag));
}

// The common path of the numbered getters below: the kind and number choose the section and key,
// and a gap comes back as a mark.
QString TModulJezyka::TextOf(TTextKind Kind, int64_t Number) const
{
    LanguageKeys::TTextKey key = LanguageKeys::Of(Kind, Number);
    return GetTextOrMark(key.Section, key.Key);
}

QString TModulJezyka::GetWorkStateText(int Number) const
{
    return TextOf(TTextKind::WorkState, Number);
}
QString TModulJezyka::GetIgnitionStateText(int Number) const
{
    return TextOf(TTextKind::IgnitionState, Number);
}
QString TModulJezyka::GetConnectionStateText(int Number) const
{
    return TextOf(TTextKind::ConnectionState, Number);
}
QString TModulJezyka::GetWindowTitle(int Number) const
{
    return TextOf(TTextKind::WindowTitle, Number);
}
QString TModulJezyka::GetMenuText(int Number) const
{
    return TextOf(TTextKind::MenuText, Number);
}
QString TModulJezyka::GetTagCaption(uint32_t Tag) const
{
    return TextOf(TTextKind::TagCaption, Tag);
}
QString TModulJezyka::GetTagHint(uint32_t Tag) const
{
    return TextOf(TTextKind::TagHint, Tag);
}
QString TModulJezyka::GetUnitText(int Number) const
{
    return TextOf(TTextKind::UnitText, Number);
}
QString TModulJezyka::GetLiveParamName(uint32_t Number) const
{
    return TextOf(TTextKind::LiveParamName, Number);
}
QString TModulJezyka::GetLiveParamShortName(uint32_t Number) const
{
    return TextOf(TTextKind::LiveParamShortName, Number);
}
QString TModulJezyka::GetExtraText(uint32_t Number) const
{
    return TextOf(TTextKind::ExtraText, Number);
}
QString TModulJezyka::GetMessageText(uint32_t Number) const
{
    return TextOf(TTextKind::MessageText, Number);
}
QString TModulJezyka::GetErrorGroupText(int Number) const
{
    return TextOf(TTextKind::ErrorGroup, Number);
}
QString TModulJezyka::GetErrorText(int Number) const
{
    return TextOf(TTextKind::ErrorText, Number);
}
QString TModulJezyka::GetSwitchWaitText(int Number) const
{
    return TextOf(TTextKind::SwitchWait, Number);
}
QString TModulJezyka::GetCalibrationMessage(int Number) const
{
    return TextOf(TTextKind::CalibrationMessage, Number);
}
QString TModulJezyka::GetChartAxisText(int Number) const
{
    return TextOf(TTextKind::ChartAxis, Number);
}
QString TModulJezyka::GetLogEventText(int Number) const
{
    return TextOf(TTextKind::LogEvent, Number);
}

QString TModulJezyka::GetSettingOptionText(uint32_t Setting, uint32_t Option) const
{
    LanguageKeys::TTextKey key = LanguageKeys::SettingOption(Setting, Option);
    return GetTextOrMark(key.Section, key.Key);
}

QString TModulJezyka::GetObdPidText(const QString& Key) const
{
    return GetTextOrMark(QStringLiteral("16"), Key);
}

QString TModulJezyka::GetHistoryEventText(int Number) const
{
    LanguageKeys::TTextKey key = LanguageKeys::Of(TTextKind::HistoryEvent, Number);
    // Read without a mark, since a mark would hide the gap from the test below. For a missing
    // event 5 the result is extra text 14 followed by "_5".
    QString text = GetText(key.Section, key.Key);
    return text.isEmpty() ? GetExtraText(14) + QStringLiteral("_%1").arg(Number) : text;
}

void TModulJezyka::AddTagTranslator(const TTagTranslator* Translator)
{
    // Only the pointer is kept and nothing here deletes it, so the translator must outlive its use
    // by this module.
    translators_.push_back(Translator);
}

void TModulJezyka::TranslateForm(TForm* Form)
{
    {
        // Repaint once, after every text has changed, even when a step raises.
        struct TFrozen {
            TForm* form;
            explicit TFrozen(TForm* f) : form(f) { form->setUpdatesEnabled(false); }
            ~TFrozen() { form->setUpdatesEnabled(true); }
        } frozen(Form);

        int32_t formTag = static_cast<int32_t>(Form->Tag());
        // On other forms the sign of the Tag selects the source: negative goes through the Tag
        // decoding, positive is a window title number, and 0 leaves the caption as it is.
        if (!(Application && Application->MainForm() == Form)) {
            if (formTag < 0)
                Form->SetCaption(GetTagText(formTag));
            else if (formTag > 0)
                Form->SetCaption(GetWindowTitle(formTag));
        }

        for (int i = 0; i < Form->ComponentCount(); ++i) {
            TComponent* component = Form->Components(i);
            int32_t tag = static_cast<int32_t>(component->Tag());
            // Untagged components keep the texts they have.
            if (tag == 0)
                continue;
            LanguageKeys::TTagKeys keys = LanguageKeys::DecodeTag(tag);
            bool handled = false;
            // The first translator that returns true ends the search, so an earlier one takes
            // precedence over a later one and over the built-in rules.
            for (const TTagTranslator* translator : translators_)
                if ((handled = translator->Translate(*this, component, tag, keys)))
                    break;
            if (handled || TranslateKind(component, tag, keys))
                continue;
            // Tagged components that are not controls and that no rule above has handled are
            // passed over.
            if (auto* control = dynamic_cast<TControl*>(component))
                TranslateControl(control, keys);
        }
    }
    // Called outside the block above, so the form accepts repaints again by the time the handler
    // runs.
    if (OnFormTranslated)
        OnFormTranslated(Form);
}

// Returning true keeps TranslateControl away from the component, even if it is also a TControl.
bool TModulJezyka::TranslateKind(TComponent* Component, int32_t Tag, const LanguageKeys::TTagKeys& Keys) const
{
    if (auto* item = dynamic_cast<TMenuItem*>(Component)) {
        // A positive Tag of a menu item names its entry in the menu section.
        item->SetCaption(Tag > 0 ? GetMenuText(Tag) : GetTextOrMark(Keys.Section, Keys.Caption));
        return true;
    }
    if (auto* sheet = dynamic_cast<TTabSheet*>(Component)) {
        sheet->SetCaption(GetTextOrMark(Keys.Section, Keys.Caption));
        return true;
    }
    if (auto* button = dynamic_cast<TSpeedButton*>(Component)) {
        // Most speed buttons show a glyph alone; one that shows a text takes it from its key.
        if (!button->Caption().isEmpty())
            button->SetCaption(GetTextOrMark(Keys.Section, Keys.Caption));
        // Empty is allowed because a button may have no hint; showing is then switched off rather
        // than a mark displayed.
        const QString hint = GetTextOrMark(Keys.Section, Keys.Hint1, true);
        button->SetHint(hint);
        button->SetShowHint(!hint.isEmpty());
        return true;
    }
    return false;
}

void TModulJezyka::TranslateControl(TControl* Control, const LanguageKeys::TTagKeys& Keys) const
{
    QString caption, hint1, hint2;
    bool hasCaption = TryGetText(Keys.Section, Keys.Caption, caption);
    bool hasHint1 = TryGetText(Keys.Section, Keys.Hint1, hint1);
    bool hasHint2 = TryGetText(Keys.Section, Keys.Hint2, hint2);
    if (hasCaption)
        Control->SetCaption(caption);
    // The second hint wins when it has text. The first is used when the second is missing or
    // empty, and an empty second hint is set only when there is no first.
    if (hasHint1 && hint2.isEmpty())
        Control->SetHint(hint1);
    else if (hasHint2)
        Control->SetHint(hint2);
    // When neither hint key exists, a control that already shows hints gets its new caption as
    // hint, so no hint in the previous language remains.
    if (hasHint1 || hasHint2)
        Control->SetShowHint(!Control->Hint().isEmpty());
    else if (hasCaption && Control->ShowHint())
        Control->SetHint(caption);
}
