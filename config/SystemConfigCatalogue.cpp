// The catalogue's values by their keys' names.

#include "config/SystemConfigCatalogue.h"

#include <array>
#include <type_traits>

#include "common/Globals.h"
#include "platform/errors/Errors.h"
#include "platform/text/Text.h"

TSysConfig g_SysConfig;

namespace {

using S = TSysConfig;

#define VELQOR_KEY(NAME, RULE) \
  TCatalogueKey { #NAME, &S::NAME, TReadRule::RULE }

// Every key in reading order, with its rule and its fallback; the macro only keeps each name
// and its member from drifting apart.
constexpr std::array CATALOGUE = {
    VELQOR_KEY(ORACLEINDEXTABLESPACE, TextIfSet),
    VELQOR_KEY(NOSERVICEPASSWORD, AdminFlag),
    VELQOR_KEY(STARTSYS1TIME, DateTime).Fallback("02:00"),
    VELQOR_KEY(STARTSYS1NEXT, NextStart).Of(&S::STARTSYS1TIME),
    VELQOR_KEY(STARTSYS2TIME, DateTime).Fallback("02:00"),
    VELQOR_KEY(STARTSYS2NEXT, NextStart).Of(&S::STARTSYS2TIME),
    VELQOR_KEY(LESERPTIME, DateTime).Fallback("00:00:05"),
    VELQOR_KEY(MODEMANBTIME, Integer).Fallback("0"),
    VELQOR_KEY(MODEMTIME1, DateTime).Empty("00:00"),
    VELQOR_KEY(MODEMTIME2, DateTime).Empty("00:00"),
    VELQOR_KEY(MODEMTIME3, DateTime).Empty("00:00"),
    VELQOR_KEY(MODEMTIME4, DateTime).Empty("00:00"),
    VELQOR_KEY(DBDOWNVON, DateTime).Fallback("0:00"),
    VELQOR_KEY(DBDOWNBIS, DateTime).Fallback("0:00"),
    VELQOR_KEY(TAGWECHSEL, DateTime).Fallback("05:00"),
    VELQOR_KEY(AUSLFILENAME, Text).Fallback(""),
    VELQOR_KEY(NAME1, Text),
    VELQOR_KEY(NAME2, Text),
    TCatalogueKey{"NOLDAP", &S::LDAPALLOWED, TReadRule::FlagNotOne},
    VELQOR_KEY(LDAPWITHUSER, FlagIsOne),
    VELQOR_KEY(LDAPSERVER, Text),
    VELQOR_KEY(LDAPUSERNAME, Text),
    VELQOR_KEY(LDAPPASSWORD, TextDecoded),
    VELQOR_KEY(LDAPSERVERPORT, Integer),
    VELQOR_KEY(LDAPDISTINGUISHEDNAME, Text),
    VELQOR_KEY(BUCHGENEBENE1BEZ, Text),
    VELQOR_KEY(BUCHGENEBENE2BEZ, Text),
    VELQOR_KEY(BUCHGENEBENE3BEZ, Text),
    VELQOR_KEY(BUCHGENEBENE4BEZ, Text),
    VELQOR_KEY(SYSS, Integer).Fallback("0"),
    VELQOR_KEY(SYSL, Integer).Fallback("0"),
    VELQOR_KEY(AUSWS, Integer).Fallback("5"),
    VELQOR_KEY(AUSWL, Integer).Fallback("16"),
    VELQOR_KEY(VERSS, Integer).Fallback("0"),
    VELQOR_KEY(VERSL, Integer).Fallback("0"),
    VELQOR_KEY(DINS, Integer).Fallback("11"),
    VELQOR_KEY(SYSNR, Integer).Fallback("0"),
    VELQOR_KEY(FFSYSS, Integer).Fallback("1"),
    VELQOR_KEY(FFSYSL, Integer).Fallback("4"),
    VELQOR_KEY(FFAUSWS, Integer).Fallback("5"),
    VELQOR_KEY(FFAUSWL, Integer).Fallback("4"),
    VELQOR_KEY(FFVERSS, Integer).Fallback("9"),
    VELQOR_KEY(FFVERSL, Integer).Fallback("2"),
    VELQOR_KEY(FFSYSNR, Integer).Fallback("0"),
    VELQOR_KEY(STAMMLESEFILTER, LeseFilter).Fallback("0"),
    VELQOR_KEY(PRIMIONNOFILTER, FlagIsOne).Fallback("0"),
    VELQOR_KEY(STAMMAUSWCODESUCHELF, FlagIsOne).Fallback("0").Then(TAfterRead::FingerprintSetting),
    VELQOR_KEY(FPQUALIMAX, IntegerOr).Or(85),
    VELQOR_KEY(FPQUALIMIN, IntegerOr).Or(70),
    VELQOR_KEY(PEPAZMNRFIXED, FlagIsOne).Fallback("0"),
    VELQOR_KEY(PEPNOBEREITSCHAFT, FlagIsOne).Fallback("0"),
    VELQOR_KEY(PEPNOPAST, FlagIsOne).Fallback("0"),
    VELQOR_KEY(PEPQUALIANZEIGE, Integer).Fallback("0"),
    VELQOR_KEY(PIDOCPATH, Text).Then(TAfterRead::DocumentsPath),
    VELQOR_KEY(BWDATENFRIST, Integer),
    VELQOR_KEY(BWDELETEFRIST, FlagIsOne).Fallback("0"),
    VELQOR_KEY(PIDOCRECHT, FlagIsOne).Fallback("0"),
    VELQOR_KEY(PIDOCDIR, FlagIsOne),
    VELQOR_KEY(PROBEZEIT, Integer),
    VELQOR_KEY(ASPUSERFRIST, Integer),
    VELQOR_KEY(EDITTAGE, Decimal).Empty("365"),
    VELQOR_KEY(BACKUPMODE, Integer).Fallback("0"),
    VELQOR_KEY(BACKUPPATH1, Text),
    VELQOR_KEY(BACKUPPATH2, Text),
    VELQOR_KEY(BACKUPPATH3, Text),
    VELQOR_KEY(BATCHFILE1, Text),
    VELQOR_KEY(BATCHFILE2, Text),
    VELQOR_KEY(KEYVI3PATH, Text),
    VELQOR_KEY(KABAWRAPPERPATH, Text),
    VELQOR_KEY(KABAXMLPATH, Text),
    VELQOR_KEY(KABAALARMSPERRE, Integer),
    VELQOR_KEY(UZSTATIONID, Integer),
    VELQOR_KEY(UZTRANSPONDERTYPE, Integer).ZeroIs(14),
    VELQOR_KEY(UZAUSWSTART, Integer).AtLeast(1),
    VELQOR_KEY(JAHRESARBZBEGINN, DateTime).IfNoDate(TNoDate::Zero),
    VELQOR_KEY(JAHRESARBZ, Integer),
    VELQOR_KEY(SYSTRAY, FlagIsOne).Fallback("1"),
    VELQOR_KEY(ENCRYPT, FlagIsOne).Fallback("0"),
    VELQOR_KEY(ZKLESERPNICHTANZEIGEN, FlagIsOne).Fallback("0"),
    VELQOR_KEY(ZKLESERPNICHTSPEICHERN, FlagIsOne).Fallback("0"),
    VELQOR_KEY(ZKONOFFLINENICHTSPEICHERN, FlagIsOne).Fallback("0"),
    VELQOR_KEY(ZKSPERRE, FlagIsOne).Fallback("0"),
    VELQOR_KEY(ZKDELETEZEITZONEN, FlagIsOne).Fallback("0"),
    VELQOR_KEY(ZKZONENTESTEN, FlagIsOne).Fallback("0"),
    VELQOR_KEY(ZKZONENPARAM, FlagIsOne).Fallback("0"),
    VELQOR_KEY(SYSNOSALDO, FlagIsOne).Fallback("0"),
    VELQOR_KEY(DEFAULTBEEP, FlagNotZero).Fallback("1"),
    VELQOR_KEY(TERMMESSAGEQUICK, FlagIsOne).Fallback("0"),
    VELQOR_KEY(TERMMESSAGEBLOCK, FlagIsOne).Fallback("0"),
    VELQOR_KEY(TERMUPLOADIMMEDIATE, FlagIsOne).Fallback("0").Then(TAfterRead::UploadWarning),
    VELQOR_KEY(TELTERMTTS, FlagIsOne),
    VELQOR_KEY(TELTERMFIRMA, FlagIsOne),
    VELQOR_KEY(NOEMAIL, FlagIsOne).Fallback("0"),
    VELQOR_KEY(NOZEITZONE, FlagIsOne).Fallback("0"),
    VELQOR_KEY(NOALLTNR, FlagIsOne).Fallback("0"),
    VELQOR_KEY(NOFEIERTAGE, FlagIsOne).Fallback("0"),
    VELQOR_KEY(PEBUCHSUB, FlagIsOne).Fallback("0"),
    VELQOR_KEY(PEKEINEOHNEZUORDNUNG, FlagIsOne).Fallback("0"),
    VELQOR_KEY(PRIMIONKOSTPRJ, FlagIsOne),
    VELQOR_KEY(PASSBILDNODATUM, FlagIsOne),
    VELQOR_KEY(NOLTNR, FlagIsOne).Fallback("0"),
    VELQOR_KEY(AUTOCREATEFZUU, FlagIsOne).Fallback("0"),
    VELQOR_KEY(NODELETEFZUU, FlagIsOne).Fallback("0"),
    VELQOR_KEY(SCHICHTVORTAGVORRANG, FlagIsOne),
    VELQOR_KEY(TERMINFOAKTSCHICHT, FlagIsOne),
    VELQOR_KEY(ZKAUSWLOADACTUAL, FlagIsOne),
    VELQOR_KEY(FEIERTAGEGESETZ, FlagIsOne),
    VELQOR_KEY(BWKNICHTAUSBUCHEN, FlagNotZero),
    VELQOR_KEY(ZKDELETETAGE, Integer),
    VELQOR_KEY(ZEDELETETAGE, Integer),
    VELQOR_KEY(MAXNRUPLOADS, Integer).AtLeast(1).Fallback("1"),
    VELQOR_KEY(TERMTIMEINTERVAL, Integer).Within(0, 23).Fallback("0"),
    VELQOR_KEY(BACKUPDATUMVON, DateTime).IfNoDate(TNoDate::Zero).FallbackToday(),
    VELQOR_KEY(BACKUPDATUMBIS, DateTime).IfNoDate(TNoDate::Today).FallbackToday(),
    VELQOR_KEY(PASSWORDLENGTH, Integer).ZeroIs(3).Fallback("3"),
    VELQOR_KEY(PASSWORDNOTNAME, FlagIsOne),
    VELQOR_KEY(PASSWORDMINDIFFCHARS, Integer),
    VELQOR_KEY(PASSWORDMUSTCHARS, FlagIsOne),
    VELQOR_KEY(PASSWORDMUSTCASE, FlagIsOne),
    VELQOR_KEY(PASSWORDMUSTDIGITS, FlagIsOne),
    VELQOR_KEY(PASSWORDMUSTADDCHARS, FlagIsOne),
    VELQOR_KEY(PASSWORDNOTRIVIALCHARSLENGTH, Integer),
    VELQOR_KEY(PASSWORDNORECYCLE, Integer),
    VELQOR_KEY(PASSWORDAUTOSTART, Text),
    VELQOR_KEY(PASSWORDNRFAULTS, Integer),
    VELQOR_KEY(PASSWORDNRFAULTSTOTAL, Integer),
    VELQOR_KEY(WCTIMEOUT, Integer),
};

#undef VELQOR_KEY

}  // namespace

const TCatalogueKey* GFindCatalogueKey(std::string_view sKey) {
  for (const TCatalogueKey& key : CATALOGUE) {
    if (SameText(key.pszName, sKey)) return &key;
  }
  return nullptr;
}

std::span<const TCatalogueKey> GCatalogueKeys() { return CATALOGUE; }

TVariant GSysConfigValue(std::string_view sKey) {
  if (SameText(sKey, "FINGERPRINTCASYS")) return TVariant(g_Qalmo.fingerprintcasys);
  const TCatalogueKey* pKey = GFindCatalogueKey(sKey);
  if (!pKey) return TVariant::Null();
  return std::visit(
      [&](auto pMember) -> TVariant {
        const auto& value = g_SysConfig.*pMember;
        if constexpr (std::is_same_v<std::decay_t<decltype(value)>, double>) {
          if (pKey->eKind == TCatalogueKind::DateTime) return TVariant::FromDateTime(value);
        }
        return TVariant(value);
      },
      pKey->pMember);
}
