#pragma once
// How the dialogs' widgets stand for the classes whose texts the dialog base form collects,
// translates and lets the user rename.
//
// A component is a child object of the dialog (at any depth) with an object name that is not
// one of Qt's own ("qt_..."); unnamed children such as the buttons inside a radio group are
// not components, nor is anything inside a widget that Qt builds from parts (tab bars, item
// views, spin boxes, combo boxes, calendars, buttons, line and text edits). Components are visited depth first in the
// order of creation, which is the order their texts are collected and translated in.
//
// The class a component stands for is the string of its dynamic property "vclClass" when set,
// else taken from its Qt class:
//   QLabel -> TLabel             QPushButton -> TButton         QToolButton -> TSpeedButton
//   QCheckBox -> TCheckBox       QRadioButton -> TRadioButton   QGroupBox -> TGroupBox
//   QAction -> TMenuItem         QTableView -> TDBGrid          QTextEdit -> TRichEdit
//   QLineEdit -> TEdit
// and anything else stands for no class of interest. Set "vclClass" for TStaticText and TPanel
// (on a QLabel), TToolButton (QToolButton), TDBCheckBox (QCheckBox), TTabSheet (a page of a
// QTabWidget), TDBRadioGroup (a QGroupBox whose item buttons carry no object name) and
// TStringGrid (a QTableView).
//
// Texts per class, in order: TDBGrid one per column (the header titles); TLabel, TStaticText,
// TPanel its text; TMenuItem, TButton, TCheckBox, TDBCheckBox, TRadioButton its text;
// TGroupBox its title; TTabSheet its tab's text; TToolButton and TSpeedButton the text, then the
// tool tip (the hint); TDBRadioGroup the title, then each item button's text.
//
// The dynamic property "tag" (an int, 0 when unset) is the component's Tag: -1 keeps the text
// of a TLabel, TStaticText, TMenuItem or TPanel untranslated and offers no renaming.

#include <QObject>
#include <string>
#include <vector>

inline constexpr const char* VCL_CLASS_PROPERTY = "vclClass";
inline constexpr const char* TAG_PROPERTY = "tag";

// The components of pForm, in the order described above.
std::vector<QObject*> GDialogComponents(const QObject* pForm);

// The class pComponent stands for; empty for none of interest.
std::string GComponentClass(const QObject* pComponent);

// The component's Tag.
int GComponentTag(const QObject* pComponent);

// Its texts in the order above (Windows-1252); none for a class without texts.
std::vector<std::string> GComponentTexts(const QObject* pComponent, const std::string& sClass);

// Writes text iPart (as counted by GComponentTexts) back to the component.
void GSetComponentText(QObject* pComponent, const std::string& sClass, int iPart,
                       const std::string& sText);

// Whether the texts of this class are left alone when the Tag is -1.
bool GKeepsTextWithTagMinusOne(const std::string& sClass);
// Whether the class can be renamed by double click (labels and static texts) or by the popup
// menu (those, check boxes and radio buttons).
bool GRenamesByDoubleClick(const std::string& sClass);
bool GRenamesByPopup(const std::string& sClass);
// Whether renaming writes the new text back to a component of this class at once.
bool GRenameApplies(const std::string& sClass);
