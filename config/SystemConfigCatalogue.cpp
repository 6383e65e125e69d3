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

#define VELQOR_KEY(NAME, KIND) \
  TCatalogueKey { #NAME, &S::NAME, TCatalogueKind::KIND }

// Every key in reading order; the macro only keeps each name and its member from drifting apart.
const std::array CATALOGUE = {
    VELQOR_KEY(ORACLEINDEXTABLESPACE, Text),
    VELQOR_KEY(NOSERVICEPASSWORD, Flag),
    VELQOR_KEY(STARTSYS1TIME, DateTime),
    VELQOR_KEY(STARTSYS1NEXT, DateTime),
    VELQOR_KEY(STARTSYS2TIME, DateTime),
    VELQOR_KEY(STARTSYS2NEXT, DateTime),
    VELQOR_KEY(LESERPTIME, DateTime),
    VELQOR_KEY(MODEMANBTIME, Integer),
    VELQOR_KEY(MODEMTIME1, DateTime),
    VELQOR_KEY(MODEMTIME2, DateTime),
    VELQOR_KEY(MODEMTIME3, DateTime),
    VELQOR_KEY(MODEMTIME4, DateTime),
    VELQOR_KEY(DBDOWNVON, DateTime),
    VELQOR_KEY(DBDOWNBIS, DateTime),
    VELQOR_KEY(TAGWECHSEL, DateTime),
    VELQOR_KEY(AUSLFILENAME, Text),
    VELQOR_KEY(NAME1, Text),
    VELQOR_KEY(NAME2, Text),
    TCatalogueKey{"NOLDAP", &S::LDAPALLOWED, TCatalogueKind::Flag},
    VELQOR_KEY(LDAPWITHUSER, Flag),
    VELQOR_KEY(LDAPSERVER, Text),
    VELQOR_KEY(LDAPUSERNAME, Text),
    VELQOR_KEY(LDAPPASSWORD, Text),
    VELQOR_KEY(LDAPSERVERPORT, Integer),
    VELQOR_KEY(LDAPDISTINGUISHEDNAME, Text),
    VELQOR_KEY(BUCHGENEBENE1BEZ, Text),
    VELQOR_KEY(BUCHGENEBENE2BEZ, Text),
    VELQOR_KEY(BUCHGENEBENE3BEZ, Text),
    VELQOR_KEY(BUCHGENEBENE4BEZ, Text),
    VELQOR_KEY(SYSS, Integer),
    VELQOR_KEY(SYSL, Integer),
    VELQOR_KEY(AUSWS, Integer),
    VELQOR_KEY(AUSWL, Integer),
    VELQOR_KEY(VERSS, Integer),
    VELQOR_KEY(VERSL, Integer),
    VELQOR_KEY(DINS, Integer),
    VELQOR_KEY(SYSNR, Integer),
    VELQOR_KEY(FFSYSS, Integer),
    VELQOR_KEY(FFSYSL, Integer),
    VELQOR_KEY(FFAUSWS, Integer),
    VELQOR_KEY(FFAUSWL, Integer),
    VELQOR_KEY(FFVERSS, Integer),
    VELQOR_KEY(FFVERSL, Integer),
    VELQOR_KEY(FFSYSNR, Integer),
    VELQOR_KEY(STAMMLESEFILTER, Integer),
    VELQOR_KEY(PRIMIONNOFILTER, Flag),
    VELQOR_KEY(STAMMAUSWCODESUCHELF, Flag),
    VELQOR_KEY(FPQUALIMAX, Integer),
    VELQOR_KEY(FPQUALIMIN, Integer),
    VELQOR_KEY(PEPAZMNRFIXED, Flag),
    VELQOR_KEY(PEPNOBEREITSCHAFT, Flag),
    VELQOR_KEY(PEPNOPAST, Flag),
    VELQOR_KEY(PEPQUALIANZEIGE, Integer),
    VELQOR_KEY(PIDOCPATH, Text),
    VELQOR_KEY(BWDATENFRIST, Integer),
    VELQOR_KEY(BWDELETEFRIST, Flag),
    VELQOR_KEY(PIDOCRECHT, Flag),
    VELQOR_KEY(PIDOCDIR, Flag),
    VELQOR_KEY(PROBEZEIT, Integer),
    VELQOR_KEY(ASPUSERFRIST, Integer),
    VELQOR_KEY(EDITTAGE, Float),
    VELQOR_KEY(BACKUPMODE, Integer),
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
    VELQOR_KEY(UZTRANSPONDERTYPE, Integer),
    VELQOR_KEY(UZAUSWSTART, Integer),
    VELQOR_KEY(JAHRESARBZBEGINN, DateTime),
    VELQOR_KEY(JAHRESARBZ, Integer),
    VELQOR_KEY(SYSTRAY, Flag),
    VELQOR_KEY(ENCRYPT, Flag),
    VELQOR_KEY(ZKLESERPNICHTANZEIGEN, Flag),
    VELQOR_KEY(ZKLESERPNICHTSPEICHERN, Flag),
    VELQOR_KEY(ZKONOFFLINENICHTSPEICHERN, Flag),
    VELQOR_KEY(ZKSPERRE, Flag),
    VELQOR_KEY(ZKDELETEZEITZONEN, Flag),
    VELQOR_KEY(ZKZONENTESTEN, Flag),
    VELQOR_KEY(ZKZONENPARAM, Flag),
    VELQOR_KEY(SYSNOSALDO, Flag),
    VELQOR_KEY(DEFAULTBEEP, Integer),
    VELQOR_KEY(TERMMESSAGEQUICK, Flag),
    VELQOR_KEY(TERMMESSAGEBLOCK, Flag),
    VELQOR_KEY(TERMUPLOADIMMEDIATE, Flag),
    VELQOR_KEY(TELTERMTTS, Flag),
    VELQOR_KEY(TELTERMFIRMA, Flag),
    VELQOR_KEY(NOEMAIL, Flag),
    VELQOR_KEY(NOZEITZONE, Flag),
    VELQOR_KEY(NOALLTNR, Flag),
    VELQOR_KEY(NOFEIERTAGE, Flag),
    VELQOR_KEY(PEBUCHSUB, Flag),
    VELQOR_KEY(PEKEINEOHNEZUORDNUNG, Flag),
    VELQOR_KEY(PRIMIONKOSTPRJ, Flag),
    VELQOR_KEY(PASSBILDNODATUM, Flag),
    VELQOR_KEY(NOLTNR, Flag),
    VELQOR_KEY(AUTOCREATEFZUU, Flag),
    VELQOR_KEY(NODELETEFZUU, Flag),
    VELQOR_KEY(SCHICHTVORTAGVORRANG, Flag),
    VELQOR_KEY(TERMINFOAKTSCHICHT, Flag),
    VELQOR_KEY(ZKAUSWLOADACTUAL, Flag),
    VELQOR_KEY(FEIERTAGEGESETZ, Flag),
    VELQOR_KEY(BWKNICHTAUSBUCHEN, Flag),
    VELQOR_KEY(ZKDELETETAGE, Integer),
    VELQOR_KEY(ZEDELETETAGE, Integer),
    VELQOR_KEY(MAXNRUPLOADS, Integer),
    VELQOR_KEY(TERMTIMEINTERVAL, Integer),
    VELQOR_KEY(BACKUPDATUMVON, DateTime),
    VELQOR_KEY(BACKUPDATUMBIS, DateTime),
    VELQOR_KEY(PASSWORDLENGTH, Integer),
    VELQOR_KEY(PASSWORDNOTNAME, Flag),
    VELQOR_KEY(PASSWORDMINDIFFCHARS, Integer),
    VELQOR_KEY(PASSWORDMUSTCHARS, Flag),
    VELQOR_KEY(PASSWORDMUSTCASE, Flag),
    VELQOR_KEY(PASSWORDMUSTDIGITS, Flag),
    VELQOR_KEY(PASSWORDMUSTADDCHARS, Flag),
    VELQOR_KEY(PASSWORDNOTRIVIALCHARSLENGTH, Integer),
    VELQOR_KEY(PASSWORDNORECYCLE, Flag),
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
