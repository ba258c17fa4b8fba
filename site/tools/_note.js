// Calculation notes: any calculator hands over the state on screen and gets an A4 PDF
// (assumptions, steps, result, rule applied, caution, scope, fingerprint, signature block),
// composed on this machine by the pdf engine.
//
//   import { etape, boutonNote } from './_note';
//   zone.append(boutonNote(() => dernierEtat && { outil, objet, hypotheses, etapes, resultat }));
//
// `fournir` is called at click time and returns (or resolves to) the request built from the
// last computed state, or nothing while the input is incomplete (then the click does nothing).
import { button, download, el, fill, valeurDate, LOCALE } from './_ui';
import { chargerMoteur } from './_engine';

export const etape = (libelle, expression, resultat, unite = '') => ({ libelle, expression, resultat: String(resultat), unite });

// The frame is translated by the engine; only the button's label is needed here.
const BOUTON = {
  fr: 'Télécharger la note de calcul',
  en: 'Download the calculation note',
  es: 'Descargar la nota de cálculo',
  pt: 'Descarregar a nota de cálculo',
  de: 'Berechnungsnachweis herunterladen',
  ar: 'تنزيل مذكرة الحساب',
};

// Said under the button when the note's fonts cannot print some characters of the request
// (they come out as "?" in the PDF): never silently.
const NON_IMPRIMABLES = {
  fr: 'Ces caractères ne peuvent pas être imprimés dans la note PDF et y apparaissent comme « ? » : {chars}.',
  en: 'These characters cannot be printed in the PDF note and appear there as "?": {chars}.',
  es: 'Estos caracteres no se pueden imprimir en la nota PDF y aparecen en ella como «?»: {chars}.',
  pt: 'Estes caracteres não podem ser impressos na nota PDF e aparecem nela como «?»: {chars}.',
  de: 'Diese Zeichen können im PDF-Nachweis nicht gedruckt werden und erscheinen dort als „?“: {chars}.',
  ar: 'لا يمكن طباعة هذه الأحرف في مذكرة PDF وتظهر فيها على شكل «?»: {chars}.',
};
const MAX_NOMMES = 20;

// Said under the button when an Arabic note could not have the fonts that write Arabic (an
// asset that cannot be read): the engine then gives the English frame with its notice, in the
// standard fonts, and the characters they lack are named by the notice above.
const SANS_POLICES = {
  ar: 'تعذّر تحميل خطوط المستند العربية: صدرت المذكرة بإطار باللغة الإنجليزية وبالخطوط القياسية لملفات PDF.',
};

// The shipped fonts, fetched from the application's assets the first time a note needs them
// (text outside WinAnsi: Greek letters, mathematical signs, Arabic) and kept for the page's
// life. A font that cannot be had leaves the note to the standard fonts, which print "?" for
// what they lack, and the notice below names those characters: the note is never refused.
const polices = new Map();
function police(nom) {
  if (!polices.has(nom)) {
    const p = fetch(`/fonts/${encodeURIComponent(nom)}`)
      .then((r) => (r.ok ? r.arrayBuffer() : Promise.reject(new Error(String(r.status)))))
      .then((b) => ({ nom, type: 'font/ttf', octets: new Uint8Array(b) }));
    p.catch(() => polices.delete(nom));
    polices.set(nom, p);
  }
  return polices.get(nom).catch(() => null);
}

// The shipped fonts an engine names (its ".polices" entry) as files for its call; a font that
// cannot be had is left out, and the engine then does with the standard fonts. Documents other
// than notes (the finance tables) fetch them here too, so a page reads each font once.
export const policesLivrees = async (noms) => (await Promise.all((noms ?? []).map(police))).filter(Boolean);

// The PDF of a request in the page's language (an Arabic page gets an Arabic note, written
// with the shipped fonts), with the file name the engine chose from the tool's name and the
// date, the characters it could not print, and whether it had to do without the fonts.
async function composerNote(n) {
  const moteur = await chargerMoteur('pdf');
  const demande = { locale: LOCALE, date: valeurDate(), ...n };
  const noms = moteur.appeler('calc-note.polices', demande).valeur.polices ?? [];
  const fichiersPolices = await policesLivrees(noms);
  const { valeur, fichiers } = moteur.appeler('calc-note', demande, fichiersPolices);
  const [f] = fichiers;
  return { blob: new Blob([f.octets], { type: 'application/pdf' }), nom: f.nom, empreinte: valeur.empreinte,
    nonImprimables: valeur.nonImprimables ?? [], sansPolices: noms.length > 0 && !valeur.policesIncorporees };
}

export function boutonNote(fournir, libelle) {
  const texte = libelle ?? BOUTON[LOCALE] ?? BOUTON.en;
  const probleme = el('p', { class: 'err', role: 'alert', hidden: true });
  const avis = el('p', { class: 'note note-unprintable', role: 'status', hidden: true });
  const b = button(texte, async () => {
    let demande;
    b.disabled = true;
    try {
      demande = await fournir();
    } catch {
      demande = null;
    }
    if (!demande) {
      b.disabled = false;
      return;
    }
    probleme.hidden = true;
    avis.hidden = true;
    try {
      const { blob, nom, nonImprimables, sansPolices } = await composerNote(demande);
      const phrases = [];
      if (sansPolices && SANS_POLICES[LOCALE]) phrases.push(SANS_POLICES[LOCALE]);
      if (nonImprimables.length) {
        const liste = nonImprimables.slice(0, MAX_NOMMES).join(' ') + (nonImprimables.length > MAX_NOMMES ? ' …' : '');
        phrases.push(fill(NON_IMPRIMABLES[LOCALE] ?? NON_IMPRIMABLES.en, { chars: liste }));
      }
      if (phrases.length) {
        avis.textContent = phrases.join(' ');
        avis.hidden = false;
        if (!avis.isConnected) b.after(avis);
      }
      download(blob, nom);
    } catch (e) {
      // Shown under the button; the state on screen is untouched.
      probleme.textContent = e?.message ?? String(e);
      probleme.hidden = false;
      if (!probleme.isConnected) b.after(probleme);
    } finally {
      b.disabled = false;
    }
  });
  b.classList.add('note-button');
  return b;
}
