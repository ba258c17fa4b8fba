// The finance pages' shared module: amounts, rates and dates in the page's locale, the
// fields, the caution box and headline, an accessible table, a list of key figures, the bar
// that exports a table (PDF and CSV built by the family's engine, or copied), and the two
// cautions every accounting or payroll calculation carries. The export labels and the
// cautions are held here for the six locales.
import { el, button, download, copy, fill, LOCALE } from './_ui';
import { chargerMoteur } from './_engine';
import { policesLivrees } from './_note';

// The tag every number, currency, month and date of the finance pages is formatted with.
// Arabic pages write figures as every other Arabic page of the site does (the kit's "ar" with
// Western digits: 1,109.20), not in the Moroccan convention (1.109,20), so that an amount reads
// the same on the loan pages as on the VAT page.
const TAGS = { fr: 'fr-FR', en: 'en-GB', es: 'es-ES', ar: 'ar-u-nu-latn', pt: 'pt-PT', de: 'de-DE' };
export const TAG = TAGS[LOCALE] ?? 'fr-FR';

export const CURRENCIES = ['EUR', 'MAD', 'USD', 'GBP', 'CHF', 'CAD', 'XOF', 'XAF', 'AED', 'TND'];

const formateurs = new Map();
function formateur(options) {
  const cle = JSON.stringify(options);
  let f = formateurs.get(cle);
  if (!f) formateurs.set(cle, (f = new Intl.NumberFormat(TAG, options)));
  return f;
}

// v with exactly d decimals, grouping included; a non-number counts as 0.
export function nf(v, d = 2) {
  const x = typeof v === 'number' && Number.isFinite(v) ? v : 0;
  return formateur({ minimumFractionDigits: d, maximumFractionDigits: d }).format(x);
}

// v rounded to an integer, with grouping.
export const ni = (v) => nf(Math.round(typeof v === 'number' && Number.isFinite(v) ? v : 0), 0);

// An amount in the currency's format of the locale with d decimals; "—" when not finite; a
// code the formatter refuses gives the number and the code.
export function money(v, cur = 'EUR', d = 2) {
  if (typeof v !== 'number' || !Number.isFinite(v)) return '—';
  try {
    return formateur({ style: 'currency', currency: cur, minimumFractionDigits: d, maximumFractionDigits: d }).format(v);
  } catch {
    return `${nf(v, d)} ${cur}`;
  }
}

export const pct = (v, d = 2) => `${nf(v, d)}\u00a0%`;

// A field's text read as a number: every kind of space removed, the first comma a point;
// empty or unreadable gives `fallback`.
export function val(input, fallback = 0) {
  const texte = String(input?.value ?? input ?? '').replace(/[\s\u00a0\u202f\u2009\u2007]/g, '').replace(',', '.');
  if (texte === '') return fallback;
  const n = Number(texte);
  return Number.isFinite(n) ? n : fallback;
}

// The nearest cent, a half toward +∞ after the double epsilon.
export const cents = (v) => Math.round(100 * (v + 2 ** -52)) / 100;

// ---- fields -------------------------------------------------------------------------------

// A starting value as a field shows it: a decimal comma where the page's language writes one
// (English and the Arabic page keep the point their keyboards type).
export const saisie = (v) => (['en', 'ar'].includes(LOCALE) ? String(v) : String(v).replace('.', ','));

export function numIn(value, { step = 'any', min, max, placeholder } = {}) {
  return el('input', { type: 'text', inputmode: 'decimal', autocomplete: 'off', value: value ?? '', step, min, max, placeholder });
}

export const selectIn = (options, value) =>
  el('select', {}, options.map(([v, l]) => el('option', { value: String(v), text: l, selected: String(v) === String(value) })));

export const currencyOptions = () => CURRENCIES.map((c) => [c, c]);
export const currencyIn = (value = 'EUR') => selectIn(currencyOptions(), value);

export function checkIn(label, ticked) {
  const input = el('input', { type: 'checkbox', checked: !!ticked });
  return { input, node: el('label', { class: 'fin-check' }, [input, ` ${label}`]) };
}

// ---- blocks -------------------------------------------------------------------------------

const STYLE = `
.fin-lead{font-size:20px;font-weight:700;line-height:1.35;margin:10px 0 4px}
.fin-sub{color:var(--muted);margin:0 0 12px}
.fin-scroll{overflow:auto;max-width:100%;max-height:70vh;border:1px solid var(--line);border-radius:var(--r1);margin:12px 0}
.fin-table{border-collapse:collapse;width:100%;font-size:var(--t1)}
.fin-table caption{caption-side:top;text-align:start;font-weight:600;padding:8px 10px}
.fin-table th,.fin-table td{padding:6px 10px;border-bottom:1px solid var(--line);white-space:nowrap;text-align:start}
.fin-table thead th{position:sticky;top:0;z-index:1;background:var(--soft)}
.fin-table tbody tr:nth-child(even){background:color-mix(in srgb,var(--soft) 70%,transparent)}
.fin-table .n{text-align:end;font-variant-numeric:tabular-nums}
.fin-table .hi{color:var(--theme);font-weight:700}
.fin-table tfoot td{font-weight:700;background:var(--soft)}
.fin-kv{display:grid;grid-template-columns:repeat(auto-fill,minmax(min(100%,280px),1fr));gap:2px 24px;margin:12px 0}
.fin-kv>div{display:flex;justify-content:space-between;gap:12px;border-bottom:1px solid var(--line);padding:5px 0}
.fin-kv dt{color:var(--muted)}
.fin-kv dd{margin:0;min-width:0;overflow-wrap:anywhere;font-weight:600;font-variant-numeric:tabular-nums;text-align:end}
.fin-export{display:flex;flex-wrap:wrap;gap:8px;align-items:center;margin:12px 0}
.fin-status{color:var(--muted);font-size:var(--t0)}
.fin-ok{color:var(--theme)}
.fin-ko{color:var(--warn);font-weight:600}
`;

// The rules are added once per page, with the nonce of the page's own style element (the
// security policy ignores a style element without it).
function style() {
  if (document.getElementById('quorix-fin-style')) return;
  const s = document.createElement('style');
  s.id = 'quorix-fin-style';
  const page = document.querySelector('style[nonce]');
  const nonce = page?.nonce || page?.getAttribute('nonce');
  if (nonce) s.setAttribute('nonce', nonce);
  s.textContent = STYLE;
  document.head.append(s);
}

export const note = (text) => el('p', { class: 'note caution', text });
export const lead = (text = '') => { style(); return el('p', { class: 'fin-lead', text }); };
export const sub = (text = '') => { style(); return el('p', { class: 'fin-sub', text }); };

// A cell's text: a cell is a text or { t, v, d } (its text, its raw number for the CSV).
const texteCellule = (c) => (c !== null && typeof c === 'object' ? String(c.t ?? '') : String(c ?? ''));

// An accessible table from a description { columns: [{ label, align, hi, w }], rows, foot?,
// caption? }: column headers, caption, foot; numeric columns at the end side in tabular
// figures; emphasised columns in the accent colour; it scrolls inside its own frame.
export function table({ columns, rows, foot, caption }) {
  style();
  const classe = (c) => [c.align === 'n' ? 'n' : '', c.hi ? 'hi' : ''].filter(Boolean).join(' ') || null;
  const ligne = (cells, tag = 'td') => el('tr', {}, columns.map((c, i) => el(tag, { class: classe(c), text: texteCellule(cells[i]) })));
  const t = el('table', { class: 'fin-table' }, [
    caption ? el('caption', { text: caption }) : null,
    el('thead', {}, el('tr', {}, columns.map((c) => el('th', { scope: 'col', class: classe(c), text: c.label })))),
    el('tbody', {}, rows.map((r) => ligne(r))),
    foot ? el('tfoot', {}, ligne(foot)) : null,
  ]);
  return el('div', { class: 'fin-scroll', tabindex: '0', role: 'region', 'aria-label': caption ?? null }, t);
}

// Label/value rows; a pair whose label is null is left out.
export function keyValues(pairs) {
  style();
  return el('dl', { class: 'fin-kv' }, pairs.filter(([l]) => l !== null && l !== undefined)
    .map(([l, v]) => el('div', {}, [el('dt', { text: l }), el('dd', { text: String(v) })])));
}

// ---- cautions and export labels, six locales --------------------------------------------------

const TEXTES = {
  fr: {
    pdf: 'Télécharger le tableau (PDF)', csv: 'Télécharger le tableau (CSV)', copy: 'Copier le tableau',
    empty: 'Renseignez d\'abord les données à exporter.', failed: 'Export impossible : {message}',
    unprintable: 'Ces caractères ne peuvent pas être imprimés dans le PDF et y apparaissent comme « ? » : {chars}.',
    noFonts: 'Les polices du document n\'ont pas pu être chargées : le PDF est écrit avec les polices standard.',
    compta: 'Ce calcul est un outil de simulation. Il n\'est ni un conseil comptable, ni un conseil fiscal, ni un conseil en investissement, et il ne remplace pas l\'examen de votre situation par un expert-comptable ou un conseil qualifié. Les montants, taux et durées employés sont ceux que vous avez saisis : ils n\'ont pas été vérifiés. Faites valider tout résultat avant de l\'utiliser dans une déclaration, un contrat, un dossier de financement ou une décision de gestion.',
    bareme: 'Aucun taux de cotisation, aucune tranche d\'imposition et aucun coefficient fiscal n\'est pré-rempli à une valeur légale : ces barèmes changent au moins chaque année et diffèrent selon le pays. Vous saisissez les taux applicables à votre situation, à la date qui vous concerne. Un calcul fondé sur un barème périmé donne un résultat crédible et faux.',
  },
  en: {
    pdf: 'Download the table (PDF)', csv: 'Download the table (CSV)', copy: 'Copy the table',
    empty: 'Enter the data to export first.', failed: 'Export failed: {message}',
    unprintable: 'These characters cannot be printed in the PDF and appear there as "?": {chars}.',
    noFonts: 'The document\'s fonts could not be loaded: the PDF is written with the standard fonts.',
    compta: 'This calculation is a simulation tool. It is neither accounting, tax nor investment advice, and it does not replace a review of your situation by a chartered accountant or a qualified adviser. The amounts, rates and durations used are the ones you entered: they have not been checked. Have any result validated before using it in a tax return, a contract, a financing application or a management decision.',
    bareme: 'No contribution rate, tax bracket or tax coefficient is pre-filled with a legal value: these scales change at least every year and differ from country to country. You enter the rates that apply to your situation, at the date that concerns you. A calculation based on an outdated scale gives a credible and wrong result.',
  },
  es: {
    pdf: 'Descargar la tabla (PDF)', csv: 'Descargar la tabla (CSV)', copy: 'Copiar la tabla',
    empty: 'Introduce primero los datos que se van a exportar.', failed: 'No se pudo exportar: {message}',
    unprintable: 'Estos caracteres no se pueden imprimir en el PDF y aparecen en él como «?»: {chars}.',
    noFonts: 'No se pudieron cargar las fuentes del documento: el PDF se escribe con las fuentes estándar.',
    compta: 'Este cálculo es una herramienta de simulación. No es asesoramiento contable, fiscal ni de inversión, y no sustituye el examen de tu situación por un contable colegiado o un asesor cualificado. Los importes, tipos y plazos empleados son los que has introducido: no se han verificado. Haz validar cualquier resultado antes de utilizarlo en una declaración, un contrato, una solicitud de financiación o una decisión de gestión.',
    bareme: 'Ningún tipo de cotización, tramo impositivo ni coeficiente fiscal viene rellenado con un valor legal: estas escalas cambian al menos cada año y difieren según el país. Introduces los tipos aplicables a tu situación, en la fecha que te concierne. Un cálculo basado en una escala caducada da un resultado creíble y falso.',
  },
  de: {
    pdf: 'Tabelle herunterladen (PDF)', csv: 'Tabelle herunterladen (CSV)', copy: 'Tabelle kopieren',
    empty: 'Geben Sie zuerst die zu exportierenden Daten ein.', failed: 'Export nicht möglich: {message}',
    unprintable: 'Diese Zeichen können im PDF nicht gedruckt werden und erscheinen dort als „?“: {chars}.',
    noFonts: 'Die Schriften des Dokuments konnten nicht geladen werden: Das PDF wird mit den Standardschriften geschrieben.',
    compta: 'Diese Berechnung ist ein Simulationswerkzeug. Sie ist weder eine Buchhaltungs-, Steuer- noch Anlageberatung und ersetzt nicht die Prüfung Ihrer Lage durch einen Steuerberater oder eine qualifizierte Fachperson. Die verwendeten Beträge, Sätze und Laufzeiten sind die von Ihnen eingegebenen: Sie wurden nicht geprüft. Lassen Sie jedes Ergebnis bestätigen, bevor Sie es in einer Erklärung, einem Vertrag, einem Finanzierungsantrag oder einer Geschäftsentscheidung verwenden.',
    bareme: 'Kein Beitragssatz, keine Steuerstufe und kein steuerlicher Koeffizient ist mit einem gesetzlichen Wert vorausgefüllt: Diese Tabellen ändern sich mindestens jedes Jahr und unterscheiden sich von Land zu Land. Sie geben die für Ihre Lage geltenden Sätze zu dem für Sie maßgeblichen Datum ein. Eine Berechnung auf Grundlage einer veralteten Tabelle liefert ein glaubwürdiges und falsches Ergebnis.',
  },
  pt: {
    pdf: 'Descarregar a tabela (PDF)', csv: 'Descarregar a tabela (CSV)', copy: 'Copiar a tabela',
    empty: 'Introduza primeiro os dados a exportar.', failed: 'Não foi possível exportar: {message}',
    unprintable: 'Estes caracteres não podem ser impressos no PDF e aparecem nele como «?»: {chars}.',
    noFonts: 'Não foi possível carregar os tipos de letra do documento: o PDF é escrito com os tipos de letra padrão.',
    compta: 'Este cálculo é uma ferramenta de simulação. Não é aconselhamento contabilístico, fiscal nem de investimento, e não substitui a análise da sua situação por um contabilista certificado ou um consultor qualificado. Os montantes, taxas e prazos utilizados são os que introduziu: não foram verificados. Faça validar qualquer resultado antes de o utilizar numa declaração, num contrato, num processo de financiamento ou numa decisão de gestão.',
    bareme: 'Nenhuma taxa contributiva, escalão de imposto ou coeficiente fiscal vem preenchido com um valor legal: estas tabelas mudam pelo menos todos os anos e diferem de país para país. Introduza as taxas aplicáveis à sua situação, na data que lhe diz respeito. Um cálculo baseado numa tabela desatualizada dá um resultado credível e errado.',
  },
  ar: {
    pdf: 'تنزيل الجدول (PDF)', csv: 'تنزيل الجدول (CSV)', copy: 'نسخ الجدول',
    empty: 'أدخل أولًا البيانات المراد تصديرها.', failed: 'تعذّر التصدير: {message}',
    unprintable: 'لا يمكن طباعة هذه الأحرف في ملف PDF وتظهر فيه على شكل «?»: {chars}.',
    noFonts: 'تعذّر تحميل خطوط المستند: كُتب ملف PDF بالخطوط القياسية، فيأتي إطاره باللغة الإنجليزية ومن اليسار إلى اليمين.',
    compta: 'هذا الحساب أداة محاكاة. وهو ليس استشارة محاسبية ولا ضريبية ولا استثمارية، ولا يغني عن دراسة وضعك من قبل محاسب خبير أو مستشار مؤهل. المبالغ والنسب والمدد المستعملة هي التي أدخلتها: لم يتم التحقق منها. اطلب التحقق من أي نتيجة قبل استعمالها في تصريح أو عقد أو ملف تمويل أو قرار تسيير.',
    bareme: 'لا توجد أي نسبة اشتراك أو شريحة ضريبية أو معامل ضريبي معبأ مسبقًا بقيمة قانونية: تتغير هذه الجداول كل سنة على الأقل وتختلف من بلد إلى آخر. أنت من يدخل النسب المطبقة على وضعك في التاريخ الذي يعنيك. الحساب المبني على جدول منتهي الصلاحية يعطي نتيجة مقنعة وخاطئة.',
  },
};
const TX = TEXTES[LOCALE] ?? TEXTES.fr;

export const MENTION_COMPTA = TX.compta;
export const MENTION_BAREME = TX.bareme;

// ---- dates --------------------------------------------------------------------------------

const deux = (n) => String(n).padStart(2, '0');

// The local date at noon for "YYYY-MM-DD", or null when it is not a real calendar date.
export function parseISO(text) {
  const m = /^(\d{4})-(\d{2})-(\d{2})$/.exec(String(text ?? ''));
  if (!m) return null;
  const [a, mo, j] = [Number(m[1]), Number(m[2]), Number(m[3])];
  const d = new Date(a, mo - 1, j, 12);
  return d.getFullYear() === a && d.getMonth() === mo - 1 && d.getDate() === j ? d : null;
}

export const isoToday = (d = new Date()) => `${d.getFullYear()}-${deux(d.getMonth() + 1)}-${deux(d.getDate())}`;
export const daysBetween = (a, b) => Math.round((b - a) / 86400000);

// n months later at noon; a day of month the target month lacks becomes its last day.
export function addMonths(date, n) {
  const y = date.getFullYear(), m = date.getMonth() + n;
  const dernier = new Date(y, m + 1, 0, 12).getDate();
  return new Date(y, m, Math.min(date.getDate(), dernier), 12);
}

const court = new Intl.DateTimeFormat(TAG, { dateStyle: 'short' });
export const dateShort = (date) => court.format(date);

// ---- export bar ---------------------------------------------------------------------------

// The request with the page's locale and today's local date, for the family's engine.
function demande(req, base, mention) {
  return {
    columns: req.columns, rows: req.rows, foot: req.foot ?? null, title: req.title ?? '', subtitle: req.subtitle ?? '',
    meta: req.meta ?? [], landscape: !!req.landscape, notes: req.notes ?? [], base: req.base ?? base ?? 'tableau',
    mention: req.mention ?? mention ?? MENTION_COMPTA, locale: LOCALE, date: isoToday(),
  };
}

// Three buttons (PDF, CSV, copy) and a status. `build()` is called at every click and returns
// the export request { columns, rows, foot, title, subtitle, meta, landscape, notes, base,
// mention }; the data is never cached.
export function exportBar(build, { base, mention } = {}) {
  style();
  const status = el('span', { class: 'fin-status', role: 'status', 'aria-live': 'polite' });
  const dire = (t) => { status.textContent = t; };
  const preparer = () => {
    const req = build();
    if (!req || !Array.isArray(req.rows) || req.rows.length === 0) {
      dire(TX.empty);
      return null;
    }
    return req;
  };
  const exporter = async (btn, entree) => {
    let req;
    try {
      req = preparer();
      if (!req) return;
      btn.disabled = true;
      dire('');
      const moteur = await chargerMoteur('finance');
      const args = demande(req, base, mention);
      const enPdf = entree === 'finance.table-pdf';
      // Text outside WinAnsi (an Arabic page, a designation in Greek): the shipped fonts, which
      // the engine embeds as subsets; a table that fits WinAnsi keeps the standard fonts.
      const noms = enPdf ? moteur.appeler('finance.table-pdf.polices', args).valeur.polices ?? [] : [];
      const { valeur, fichiers } = moteur.appeler(entree, args, noms.length ? await policesLivrees(noms) : []);
      const [f] = fichiers;
      download(new Blob([f.octets], { type: enPdf ? 'application/pdf' : 'text/csv;charset=utf-8' }), f.nom);
      const phrases = [];
      if (noms.length && !valeur.policesIncorporees) phrases.push(TX.noFonts);
      if (valeur.nonImprimables?.length) phrases.push(fill(TX.unprintable, { chars: valeur.nonImprimables.slice(0, 20).join(' ') }));
      if (phrases.length) dire(phrases.join(' '));
    } catch (e) {
      dire(fill(TX.failed, { message: e?.message ?? String(e) }));
    } finally {
      btn.disabled = false;
    }
  };
  const pdf = button(TX.pdf, () => exporter(pdf, 'finance.table-pdf'));
  const csv = button(TX.csv, () => exporter(csv, 'finance.table-csv'), true);
  const copier = button(TX.copy, async () => {
    try {
      const req = preparer();
      if (!req) return;
      dire('');
      const lignes = [req.columns.map((c) => c.label), ...req.rows, ...(req.foot ? [req.foot] : [])];
      await copy(lignes.map((l) => l.map(texteCellule).join('\t')).join('\n'), copier);
    } catch (e) {
      dire(fill(TX.failed, { message: e?.message ?? String(e) }));
    }
  }, true);
  pdf.classList.add('fin-pdf');
  csv.classList.add('fin-csv');
  copier.classList.add('fin-copy');
  return el('div', { class: 'fin-export' }, [pdf, csv, copier, status]);
}

// The opening-value rule of the calculation notes: each field's value when the page opened;
// a value counts as entered exactly when it differs from it now.
export function ouverture(inputs) {
  const lire = (i) => (i.type === 'checkbox' ? String(i.checked) : i.value);
  const debut = Object.fromEntries(Object.entries(inputs).map(([k, i]) => [k, lire(i)]));
  return (key) => key in debut && lire(inputs[key]) !== debut[key];
}
