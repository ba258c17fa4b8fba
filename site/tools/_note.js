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

// The frame is translated by the engine; only the button's label is needed here. An Arabic
// page gets the English note (the standard PDF fonts have no Arabic script): its label says so.
const BOUTON = {
  fr: 'Télécharger la note de calcul',
  en: 'Download the calculation note',
  es: 'Descargar la nota de cálculo',
  pt: 'Descarregar a nota de cálculo',
  de: 'Berechnungsnachweis herunterladen',
  ar: 'تنزيل مذكرة الحساب (مستند باللغة الإنجليزية)',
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

// The PDF of a request, with the file name the engine chose from the tool's name and the date,
// and the characters it could not print.
async function composerNote(n) {
  const moteur = await chargerMoteur('pdf');
  const { valeur, fichiers } = moteur.appeler('calc-note', { locale: LOCALE, date: valeurDate(), ...n });
  const [f] = fichiers;
  return { blob: new Blob([f.octets], { type: 'application/pdf' }), nom: f.nom, empreinte: valeur.empreinte,
    nonImprimables: valeur.nonImprimables ?? [] };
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
      const { blob, nom, nonImprimables } = await composerNote(demande);
      if (nonImprimables.length) {
        const liste = nonImprimables.slice(0, MAX_NOMMES).join(' ') + (nonImprimables.length > MAX_NOMMES ? ' …' : '');
        avis.textContent = fill(NON_IMPRIMABLES[LOCALE] ?? NON_IMPRIMABLES.en, { chars: liste });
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
