/*
 * Maps a dialog's child objects to the class names whose texts the dialog base form collects,
 * translates and renames. GDialogComponents walks the object tree depth first, collecting named
 * children and not entering widgets Qt assembles from parts. For each component, GComponentClass
 * gives the class, GComponentTexts reads its texts in a fixed order, and GSetComponentText writes
 * one of them back by the same index. The remaining predicates say which classes keep a Tag -1
 * text, which can be renamed and how, and which take a new name at once.
 */
#include "forms/DialogComponents.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QToolButton>

#include <algorithm>

#include "forms/QtText.h"

namespace {

bool IsComponent(const QObject* p) {
  const QString sName = p->objectName();
  return !sName.isEmpty() && !sName.startsWith(QLatin1String("qt_"));
}

// Widgets that Qt builds from parts of its own (the scroll buttons of a tab bar, the views
// of a calendar, the editor of a spin box ...); the parts are no components, named or not.
bool IsCompound(const QObject* p) {
  return qobject_cast<const QTabBar*>(p) || qobject_cast<const QAbstractItemView*>(p) ||
         qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QComboBox*>(p) ||
         qobject_cast<const QCalendarWidget*>(p) || qobject_cast<const QAbstractButton*>(p) ||
         qobject_cast<const QLineEdit*>(p) || qobject_cast<const QTextEdit*>(p) ||
         qobject_cast<const QPlainTextEdit*>(p);
}

void AddComponents(const QObject* pParent, std::vector<QObject*>& aComponents) {
  for (QObject* pChild : pParent->children()) {
    // The component is added before its children are visited, so a compound widget can itself be a
    // component; only its insides are skipped. A named QPushButton is collected, but nothing
    // inside it is visited.
    if (IsComponent(pChild)) aComponents.push_back(pChild);
    if (!IsCompound(pChild)) AddComponents(pChild, aComponents);
  }
}

// The item buttons of a radio group: its radio buttons, which are no components of their own.
std::vector<QAbstractButton*> RadioGroupItems(const QObject* pGroup) {
  std::vector<QAbstractButton*> aItems;
  // findChildren searches at any depth below the group. Named radio buttons are components in
  // their own right and are left out here, so their texts are not counted twice.
  for (QRadioButton* pButton : pGroup->findChildren<QRadioButton*>())
    if (!IsComponent(pButton)) aItems.push_back(pButton);
  return aItems;
}

// The tab widget that shows pPage, and the page's index there (-1 when it shows none).
QTabWidget* TabOf(const QObject* pPage, int& iIndex) {
  // The search stops at the nearest QTabWidget ancestor. indexOf gives -1 when pPage is not one of
  // that tab widget's pages, for example a widget nested inside a page.
  for (const QObject* p = pPage->parent(); p != nullptr; p = p->parent()) {
    if (auto* pTabs = qobject_cast<QTabWidget*>(const_cast<QObject*>(p))) {
      iIndex = pTabs->indexOf(qobject_cast<QWidget*>(const_cast<QObject*>(pPage)));
      return pTabs;
    }
  }
  iIndex = -1;
  return nullptr;
}

bool OneOf(const std::string& sClass, std::initializer_list<const char*> aNames) {
  // Exact, case-sensitive comparison with each name.
  return std::any_of(aNames.begin(), aNames.end(), [&](const char* p) { return sClass == p; });
}

}  // namespace

std::vector<QObject*> GDialogComponents(const QObject* pForm) {
  std::vector<QObject*> aComponents;
  AddComponents(pForm, aComponents);
  return aComponents;
}

std::string GComponentClass(const QObject* p) {
  // A "vclClass" property overrides the Qt class. The qobject_cast checks below never overlap,
  // because each tests a distinct concrete class.
  const QVariant vClass = p->property(VCL_CLASS_PROPERTY);
  if (vClass.isValid()) return GFromQString(vClass.toString());
  if (qobject_cast<const QLabel*>(p)) return "TLabel";
  if (qobject_cast<const QPushButton*>(p)) return "TButton";
  if (qobject_cast<const QToolButton*>(p)) return "TSpeedButton";
  if (qobject_cast<const QCheckBox*>(p)) return "TCheckBox";
  if (qobject_cast<const QRadioButton*>(p)) return "TRadioButton";
  if (qobject_cast<const QGroupBox*>(p)) return "TGroupBox";
  if (qobject_cast<const QAction*>(p)) return "TMenuItem";
  if (qobject_cast<const QTableView*>(p)) return "TDBGrid";
  if (qobject_cast<const QTextEdit*>(p)) return "TRichEdit";
  if (qobject_cast<const QLineEdit*>(p)) return "TEdit";
  return "";
}

int GComponentTag(const QObject* p) {
  const QVariant vTag = p->property(TAG_PROPERTY);
  // A "tag" property that does not convert to an int also gives 0.
  return vTag.isValid() ? vTag.toInt() : 0;
}

std::vector<std::string> GComponentTexts(const QObject* p, const std::string& sClass) {
  std::vector<std::string> aTexts;
  if (sClass == "TDBGrid") {
    // A grid without a model has no texts; otherwise there is one header title per column, read at
    // that moment.
    if (auto* pGrid = qobject_cast<const QTableView*>(p); pGrid && pGrid->model()) {
      for (int i = 0; i < pGrid->model()->columnCount(); ++i)
        aTexts.push_back(GFromQString(pGrid->model()->headerData(i, Qt::Horizontal).toString()));
    }
  } else if (OneOf(sClass, {"TLabel", "TStaticText", "TPanel"})) {
    if (auto* pLabel = qobject_cast<const QLabel*>(p))
      aTexts.push_back(GFromQString(pLabel->text()));
  } else if (sClass == "TMenuItem") {
    if (auto* pAction = qobject_cast<const QAction*>(p))
      aTexts.push_back(GFromQString(pAction->text()));
  } else if (OneOf(sClass, {"TToolButton", "TSpeedButton"})) {
    if (auto* pButton = qobject_cast<const QAbstractButton*>(p)) {
      aTexts.push_back(GFromQString(pButton->text()));
      aTexts.push_back(GFromQString(pButton->toolTip()));
    }
  } else if (OneOf(sClass, {"TButton", "TCheckBox", "TDBCheckBox", "TRadioButton"})) {
    if (auto* pButton = qobject_cast<const QAbstractButton*>(p))
      aTexts.push_back(GFromQString(pButton->text()));
  } else if (sClass == "TGroupBox") {
    if (auto* pGroup = qobject_cast<const QGroupBox*>(p))
      aTexts.push_back(GFromQString(pGroup->title()));
  } else if (sClass == "TTabSheet") {
    int iIndex = -1;
    QTabWidget* pTabs = TabOf(p, iIndex);
    // A text is always pushed, empty when no tab shows the page, so a TTabSheet always has exactly
    // one part.
    aTexts.push_back(pTabs && iIndex >= 0 ? GFromQString(pTabs->tabText(iIndex)) : "");
  } else if (sClass == "TDBRadioGroup") {
    if (auto* pGroup = qobject_cast<const QGroupBox*>(p)) {
      aTexts.push_back(GFromQString(pGroup->title()));
      // Part 0 is the title and part n is the n-th item button, matching the indexing in
      // GSetComponentText.
      for (QAbstractButton* pItem : RadioGroupItems(p))
        aTexts.push_back(GFromQString(pItem->text()));
    }
  }
  return aTexts;
}

void GSetComponentText(QObject* p, const std::string& sClass, int iPart, const std::string& sText) {
  const QString s = GToQString(sText);
  // Dispatch goes mostly by Qt type, not by sClass. Only the grid, tab sheet and radio group need
  // the class, because their texts do not sit on the object itself.
  if (sClass == "TDBGrid") {
    if (auto* pGrid = qobject_cast<QTableView*>(p); pGrid && pGrid->model())
      pGrid->model()->setHeaderData(iPart, Qt::Horizontal, s);
  } else if (auto* pLabel = qobject_cast<QLabel*>(p)) {
    pLabel->setText(s);
  } else if (auto* pAction = qobject_cast<QAction*>(p)) {
    pAction->setText(s);
  } else if (sClass == "TTabSheet") {
    int iIndex = -1;
    if (QTabWidget* pTabs = TabOf(p, iIndex); pTabs && iIndex >= 0) pTabs->setTabText(iIndex, s);
  } else if (sClass == "TDBRadioGroup") {
    auto* pGroup = qobject_cast<QGroupBox*>(p);
    const std::vector<QAbstractButton*> aItems = RadioGroupItems(p);
    // Example: iPart 2 sets the text of aItems[1], the second item button. A part outside 0..size
    // is ignored.
    if (iPart == 0 && pGroup)
      pGroup->setTitle(s);
    else if (iPart >= 1 && iPart <= static_cast<int>(aItems.size()))
      aItems[iPart - 1]->setText(s);
  } else if (auto* pGroup = qobject_cast<QGroupBox*>(p)) {
    pGroup->setTitle(s);
  } else if (auto* pButton = qobject_cast<QAbstractButton*>(p)) {
    // Part 1 is the tool tip, the second text of a TToolButton or TSpeedButton. Every other part
    // sets the button's text.
    if (iPart == 1)
      pButton->setToolTip(s);
    else
      pButton->setText(s);
  }
}

bool GKeepsTextWithTagMinusOne(const std::string& sClass) {
  return OneOf(sClass, {"TLabel", "TStaticText", "TMenuItem", "TPanel"});
}

bool GRenamesByDoubleClick(const std::string& sClass) {
  return OneOf(sClass, {"TLabel", "TStaticText"});
}

bool GRenamesByPopup(const std::string& sClass) {
  return OneOf(sClass, {"TLabel", "TStaticText", "TCheckBox", "TDBCheckBox", "TRadioButton"});
}

bool GRenameApplies(const std::string& sClass) {
  return OneOf(sClass, {"TMenuItem", "TLabel", "TStaticText", "TButton", "TPanel", "TSpeedButton",
                        "TTabSheet", "TCheckBox", "TDBCheckBox", "TRadioButton", "TGroupBox"});
}
