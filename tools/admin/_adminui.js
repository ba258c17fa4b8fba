// The visible half of the administrative documents: field builders, repeatable rows, the
// privacy and legal-values banners, and the document panel — a preview rewritten at every
// keystroke, the characters that would not print announced before the download, a PDF
// button and a copy button. The blocks a tool builds go to the engine as they are: the
// engine appends the caution box and writes both the text shown and the PDF, so the two
// cannot differ and no tool can leave the caution out.
import { el, field, row, button, out, err, copy, download, LOCALE, fill, valeurDate } from './_ui';
import { chargerMoteur } from './_engine';

export { field, row, button, el, out, fill };

// The mechanism's own texts, in the six locales.
const TEXTES = {
  fr: {
    addRow: 'Ajouter une ligne',
    line: ', ligne ',
    deleteRow: 'Supprimer la ligne {line}',
    empty: 'Renseignez les champs ci-dessus : le document apparaît ici, et se réécrit à chaque frappe.',
    lost: 'À l’impression, ces caractères ne pourront pas être rendus : {chars}. Les polices standard du format PDF ne couvrent pas cet alphabet, et ils apparaîtraient en « ? ». Le texte copié, lui, les conserve intégralement : utilisez le bouton « Copier le texte » et collez-le dans votre traitement de texte.',
    pdf: 'Télécharger le document en PDF',
    copyText: 'Copier le texte',
    heading: 'Le document',
    privacy: 'Tout se passe dans votre navigateur. Les noms, adresses, montants et numéros que vous saisissez ne sont transmis à personne, ne sont pas enregistrés, et disparaissent quand vous fermez l’onglet. Vous pouvez même couper votre connexion : l’outil continue de fonctionner.',
    privacyDefault: 'Cet outil produit un modèle à relire et à adapter. Il ne constitue pas un conseil juridique et ne remplace pas l’avis d’un professionnel du droit.',
    legalValues: '{what} ne sont pas pré-remplis, et c’est volontaire. Une durée de préavis, un délai de rétractation, un taux ou un barème dépendent du pays, de l’année, du type de contrat et parfois de votre situation personnelle. Une valeur fausse dans un courrier a des conséquences réelles. Lisez la vôtre dans votre contrat, vos conditions générales ou auprès de l’administration compétente, puis saisissez-la ici : le calcul, lui, est exact et son raisonnement est affiché.',
    legalDefault: 'Les durées et délais',
    failed: 'Le document n’a pas pu être produit : {message}',
    ma: 'Maroc', frc: 'France', be: 'Belgique', other: 'Autre pays', country: 'Pays',
  },
  en: {
    addRow: 'Add a row',
    line: ', row ',
    deleteRow: 'Delete row {line}',
    empty: 'Fill in the fields above: the document appears here and is rewritten as you type.',
    lost: 'When printed, these characters cannot be rendered: {chars}. The standard PDF fonts do not cover this alphabet, and they would appear as “?”. The copied text keeps them in full: use the “Copy the text” button and paste it into your word processor.',
    pdf: 'Download the document as PDF',
    copyText: 'Copy the text',
    heading: 'The document',
    privacy: 'Everything happens in your browser. The names, addresses, amounts and numbers you type are sent to nobody, are not saved, and disappear when you close the tab. You can even go offline: the tool keeps working.',
    privacyDefault: 'This tool produces a template to read and adapt. It is not legal advice and does not replace the opinion of a legal professional.',
    legalValues: '{what} are not pre-filled, and this is deliberate. A notice period, a withdrawal period, a rate or a scale depend on the country, the year, the type of contract and sometimes your personal situation. A wrong value in a letter has real consequences. Read yours in your contract, your terms and conditions or from the competent authority, then type it here: the calculation itself is exact and its reasoning is shown.',
    legalDefault: 'Durations and time limits',
    failed: 'The document could not be produced: {message}',
    ma: 'Morocco', frc: 'France', be: 'Belgium', other: 'Other country', country: 'Country',
  },
  es: {
    addRow: 'Añadir una línea',
    line: ', línea ',
    deleteRow: 'Eliminar la línea {line}',
    empty: 'Rellene los campos de arriba: el documento aparece aquí y se reescribe con cada pulsación.',
    lost: 'Al imprimir, estos caracteres no se podrán representar: {chars}. Las fuentes estándar del formato PDF no cubren este alfabeto y aparecerían como «?». El texto copiado, en cambio, los conserva íntegramente: use el botón «Copiar el texto» y péguelo en su procesador de textos.',
    pdf: 'Descargar el documento en PDF',
    copyText: 'Copiar el texto',
    heading: 'El documento',
    privacy: 'Todo ocurre en su navegador. Los nombres, direcciones, importes y números que introduce no se transmiten a nadie, no se guardan y desaparecen al cerrar la pestaña. Puede incluso desconectarse: la herramienta sigue funcionando.',
    privacyDefault: 'Esta herramienta produce un modelo que debe revisar y adaptar. No constituye asesoramiento jurídico ni sustituye la opinión de un profesional del derecho.',
    legalValues: '{what} no están rellenados de antemano, y es intencionado. Un plazo de preaviso, un plazo de desistimiento, un tipo o un baremo dependen del país, del año, del tipo de contrato y a veces de su situación personal. Un valor erróneo en una carta tiene consecuencias reales. Consulte el suyo en su contrato, sus condiciones generales o ante la administración competente y luego introdúzcalo aquí: el cálculo es exacto y se muestra su razonamiento.',
    legalDefault: 'Las duraciones y los plazos',
    failed: 'No se ha podido producir el documento: {message}',
    ma: 'Marruecos', frc: 'Francia', be: 'Bélgica', other: 'Otro país', country: 'País',
  },
  de: {
    addRow: 'Zeile hinzufügen',
    line: ', Zeile ',
    deleteRow: 'Zeile {line} löschen',
    empty: 'Füllen Sie die Felder oben aus: Das Dokument erscheint hier und wird bei jeder Eingabe neu geschrieben.',
    lost: 'Beim Drucken können diese Zeichen nicht dargestellt werden: {chars}. Die Standardschriften des PDF-Formats decken dieses Alphabet nicht ab, sie erschienen als „?“. Der kopierte Text behält sie vollständig: Verwenden Sie die Schaltfläche „Text kopieren“ und fügen Sie ihn in Ihre Textverarbeitung ein.',
    pdf: 'Dokument als PDF herunterladen',
    copyText: 'Text kopieren',
    heading: 'Das Dokument',
    privacy: 'Alles geschieht in Ihrem Browser. Die Namen, Adressen, Beträge und Nummern, die Sie eingeben, werden an niemanden übermittelt, nicht gespeichert und verschwinden, wenn Sie den Tab schließen. Sie können sogar offline gehen: Das Werkzeug funktioniert weiter.',
    privacyDefault: 'Dieses Werkzeug erstellt eine Vorlage, die Sie prüfen und anpassen müssen. Es ist keine Rechtsberatung und ersetzt nicht den Rat einer juristischen Fachperson.',
    legalValues: '{what} sind absichtlich nicht vorausgefüllt. Eine Kündigungsfrist, eine Widerrufsfrist, ein Satz oder eine Tabelle hängen vom Land, vom Jahr, von der Vertragsart und manchmal von Ihrer persönlichen Lage ab. Ein falscher Wert in einem Schreiben hat echte Folgen. Lesen Sie Ihren Wert in Ihrem Vertrag, Ihren Geschäftsbedingungen oder bei der zuständigen Behörde nach und geben Sie ihn hier ein: Die Berechnung selbst ist exakt und ihr Rechenweg wird angezeigt.',
    legalDefault: 'Dauern und Fristen',
    failed: 'Das Dokument konnte nicht erstellt werden: {message}',
    ma: 'Marokko', frc: 'Frankreich', be: 'Belgien', other: 'Anderes Land', country: 'Land',
  },
  pt: {
    addRow: 'Adicionar uma linha',
    line: ', linha ',
    deleteRow: 'Eliminar a linha {line}',
    empty: 'Preencha os campos acima: o documento aparece aqui e é reescrito a cada tecla.',
    lost: 'Na impressão, estes caracteres não poderão ser representados: {chars}. As fontes padrão do formato PDF não cobrem este alfabeto e apareceriam como «?». O texto copiado conserva-os integralmente: utilize o botão «Copiar o texto» e cole-o no seu processador de texto.',
    pdf: 'Descarregar o documento em PDF',
    copyText: 'Copiar o texto',
    heading: 'O documento',
    privacy: 'Tudo acontece no seu navegador. Os nomes, moradas, montantes e números que introduz não são transmitidos a ninguém, não são guardados e desaparecem quando fecha o separador. Pode até desligar a ligação: a ferramenta continua a funcionar.',
    privacyDefault: 'Esta ferramenta produz um modelo a reler e adaptar. Não constitui aconselhamento jurídico e não substitui o parecer de um profissional do direito.',
    legalValues: '{what} não estão pré-preenchidos, e é intencional. Um prazo de pré-aviso, um prazo de resolução, uma taxa ou uma tabela dependem do país, do ano, do tipo de contrato e por vezes da sua situação pessoal. Um valor errado numa carta tem consequências reais. Leia o seu no contrato, nas condições gerais ou junto da administração competente e introduza-o aqui: o cálculo é exato e o seu raciocínio é apresentado.',
    legalDefault: 'As durações e os prazos',
    failed: 'Não foi possível produzir o documento: {message}',
    ma: 'Marrocos', frc: 'França', be: 'Bélgica', other: 'Outro país', country: 'País',
  },
  ar: {
    addRow: 'إضافة سطر',
    line: '، السطر ',
    deleteRow: 'حذف السطر {line}',
    empty: 'املأ الحقول أعلاه: تظهر الوثيقة هنا وتُعاد كتابتها مع كل نقرة.',
    lost: 'عند الطباعة، لا يمكن عرض هذه الأحرف: {chars}. الخطوط القياسية لصيغة PDF لا تغطي هذه الأبجدية، وستظهر على شكل «?». أما النص المنسوخ فيحتفظ بها كاملة: استخدم زر «نسخ النص» والصقه في معالج النصوص.',
    pdf: 'تنزيل الوثيقة بصيغة PDF',
    copyText: 'نسخ النص',
    heading: 'الوثيقة',
    privacy: 'كل شيء يجري في متصفحك. الأسماء والعناوين والمبالغ والأرقام التي تدخلها لا تُرسل إلى أحد، ولا تُحفظ، وتختفي عند إغلاق التبويب. يمكنك حتى قطع الاتصال: تواصل الأداة عملها.',
    privacyDefault: 'تنتج هذه الأداة نموذجًا يجب مراجعته وتكييفه. وهي ليست استشارة قانونية ولا تغني عن رأي مختص في القانون.',
    legalValues: '{what} غير معبأة مسبقًا، وذلك عن قصد. فمدة الإشعار المسبق وأجل التراجع والنسبة والجدول تتوقف على البلد والسنة ونوع العقد وأحيانًا على وضعك الشخصي. والقيمة الخاطئة في رسالة لها عواقب حقيقية. اقرأ قيمتك في عقدك أو شروطك العامة أو لدى الإدارة المختصة، ثم أدخلها هنا: الحساب دقيق ويُعرض منطقه.',
    legalDefault: 'المدد والآجال',
    failed: 'تعذر إنتاج الوثيقة: {message}',
    ma: 'المغرب', frc: 'فرنسا', be: 'بلجيكا', other: 'بلد آخر', country: 'البلد',
  },
};
const LANG = LOCALE.slice(0, 2);
const M = (key, values) => fill((TEXTES[LANG] ?? TEXTES.fr)[key] ?? TEXTES.fr[key] ?? key, values);

// ---- Values ----------------------------------------------------------------------------------

export const val = (input) => String(input?.value ?? '').trim();
// A number with "," accepted as the decimal separator; `fallback` when empty or unreadable.
export function numOf(input, fallback = null) {
  const t = val(input).replace(/[\s\u00a0\u202f]/g, '').replace(',', '.');
  if (t === '' || !/^[-+]?(\d+\.?\d*|\.\d+)$/.test(t)) return fallback;
  const n = Number(t);
  return Number.isFinite(n) ? n : fallback;
}
// Today's LOCAL date: a UTC date would be tomorrow's in the evening east of Greenwich.
export const todayISO = () => valeurDate();
export const addressBlock = (text) => String(text ?? '').split('\n').map((l) => l.trim()).filter(Boolean).join('\n');

// ---- Field builders --------------------------------------------------------------------------

export const text = (placeholder = '', value = '') => el('input', { type: 'text', placeholder, value: value || null });
export function area(placeholder = '', value = '', minHeight = 88) {
  const a = el('textarea', { placeholder, rows: 4 });
  a.value = value;
  a.style.minHeight = `${minHeight}px`;
  return a;
}
export const dateInput = (value = '') => el('input', { type: 'date', value: value || null });
export const numInput = (value = '', step = 1) => el('input', { type: 'text', inputmode: 'decimal', value: value === '' ? null : String(value), 'data-step': step });
export function select(options, value) {
  const s = el('select', {}, options.map(([v, label]) => el('option', { value: v, text: label })));
  if (value !== undefined) s.value = value;
  return s;
}
export function checkbox(label, on = false) {
  const input = el('input', { type: 'checkbox' });
  input.checked = on;
  const node = el('label', { class: 'check' }, [input, ` ${label}`]);
  return { node, input, get on() { return input.checked; } };
}
export const COUNTRIES = ['ma', 'fr', 'be', 'other'];
export const CURRENCY = { ma: 'MAD', fr: 'EUR', be: 'EUR', other: 'EUR' };
export const countryName = (code) => M(code === 'fr' ? 'frc' : COUNTRIES.includes(code) ? code : 'other');
export const countrySelect = (value = 'ma') => select(COUNTRIES.map((c) => [c, countryName(c)]), value);
export const section = (title) => el('h3', { class: 'form-section', text: title });

// ---- Banners ---------------------------------------------------------------------------------

export const privacyNote = (extra) => el('p', { class: 'note privacy-note', text: `${M('privacy')} ${extra ?? M('privacyDefault')}` });
export const legalValuesNote = (what) => el('p', { class: 'note legal-values-note', text: M('legalValues', { what: what ?? M('legalDefault') }) });

// ---- Repeatable rows -------------------------------------------------------------------------

// Rows of inputs under column headers: `start` rows at first, at most `max`; `values()` gives
// the rows in display order as {key: trimmed text}, rows whose every cell is empty left out.
export function repeater({ columns, start = 2, max = 60, addLabel, onChange } = {}) {
  const head = el('div', { class: 'rep-row rep-head', 'aria-hidden': 'true' }, [...columns.map((c) => el('span', { class: 'rep-cell', text: c.label })), el('span')]);
  const body = el('div', { class: 'rep-body' });
  const node = el('div', { class: 'repeater' }, [head, body]);
  const changed = () => onChange?.();
  const renumber = () => {
    [...body.children].forEach((r, i) => {
      r.querySelectorAll('[data-col]').forEach((input) => {
        const c = columns.find((x) => x.key === input.dataset.col);
        input.setAttribute('aria-label', `${c.label}${M('line')}${i + 1}`);
      });
      r.querySelector('.rep-del').setAttribute('aria-label', M('deleteRow', { line: i + 1 }));
    });
  };
  const addRow = (values = {}) => {
    if (body.children.length >= max) return null;
    const cells = columns.map((c) => {
      let input;
      if (c.type === 'select') input = select(c.options ?? [], values[c.key] ?? c.value);
      else input = el('input', { type: c.type === 'date' ? 'date' : 'text', inputmode: c.type === 'number' ? 'decimal' : null,
        placeholder: c.placeholder ?? null, readonly: c.readonly ? true : null });
      if (c.type !== 'select') input.value = values[c.key] ?? c.value ?? '';
      input.dataset.col = c.key;
      const cell = el('span', { class: 'rep-cell' }, input);
      cell.style.flexGrow = String(c.w ?? 1);
      return cell;
    });
    const del = el('button', { type: 'button', class: 'ghost rep-del', text: '×' });
    const r = el('div', { class: 'rep-row' }, [...cells, del]);
    del.addEventListener('click', () => { r.remove(); renumber(); changed(); });
    body.append(r);
    renumber();
    return r;
  };
  for (let i = 0; i < start; i++) addRow();
  const add = button(addLabel ?? M('addRow'), () => { addRow(); changed(); }, true);
  node.append(add);
  const values = () => [...body.children]
    .map((r) => Object.fromEntries([...r.querySelectorAll('[data-col]')].map((i) => [i.dataset.col, String(i.value ?? '').trim()])))
    .filter((v) => Object.values(v).some((x) => x !== ''));
  return { node, addRow, values, rows: () => [...body.children] };
}

// One listener for the input and change events of the whole form: rows added later count.
export function liveRoot(form, refresh) {
  form.addEventListener('input', refresh);
  form.addEventListener('change', refresh);
  return form;
}

// ---- Document panel --------------------------------------------------------------------------

// The shipped fonts, fetched the first time a document needs them (text outside WinAnsi)
// and kept for the page's life; a font that cannot be had leaves the standard fonts, and
// the warning names what they lack.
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

export async function engine() {
  return chargerMoteur('admin');
}

// The document panel of a tool: `spec` = {build, heading, label, title, footer, file, empty}
// (title, footer and file may be functions of the blocks). Returns {node, refresh, preview,
// pdfBtn, copyBtn, lost}.
export function docPanel(spec, moteur) {
  const preview = el('pre', { class: 'doc-preview', tabindex: '0' });
  // The 92-column text keeps its columns and scrolls within itself on a narrow screen; the
  // waiting sentence wraps.
  preview.style.maxWidth = '100%';
  preview.style.overflowX = 'auto';
  const lost = el('p', { class: 'err doc-lost', role: 'alert', hidden: true });
  const problem = el('p', { class: 'err doc-problem', role: 'alert', hidden: true });
  let current = null;
  let fonts = [];
  const args = (blocs) => ({
    blocs,
    locale: LANG,
    titre: (typeof spec.title === 'function' ? spec.title() : spec.title) || 'Document',
    pied: (typeof spec.footer === 'function' ? spec.footer() : spec.footer) || '',
    fichier: (typeof spec.file === 'function' ? spec.file() : spec.file) || ['document'],
  });
  const pdfBtn = button(spec.label ?? M('pdf'), async () => {
    if (!current) return;
    problem.hidden = true;
    try {
      const a = args(current);
      const noms = moteur.appeler('admin.document.polices', a).valeur.polices ?? [];
      const fichiers = (await Promise.all(noms.map(police))).filter(Boolean);
      const { fichiers: [f] } = moteur.appeler('admin.document', a, fichiers);
      download(new Blob([f.octets], { type: 'application/pdf' }), f.nom);
    } catch (e) {
      problem.textContent = M('failed', { message: e?.message ?? String(e) });
      problem.hidden = false;
    }
  });
  const copyBtn = button(M('copyText'), () => copy(preview.textContent, copyBtn), true);
  const node = el('section', { class: 'doc-panel' }, [
    el('h2', { text: spec.heading ?? M('heading') }), lost, problem, row([pdfBtn, copyBtn]), preview,
  ]);
  const refresh = () => {
    let blocks = null;
    try {
      blocks = spec.build();
    } catch {
      blocks = null;
    }
    current = Array.isArray(blocks) && blocks.length ? blocks : null;
    pdfBtn.disabled = !current;
    copyBtn.disabled = !current;
    preview.style.whiteSpace = current ? 'pre' : 'pre-wrap';
    if (!current) {
      preview.textContent = spec.empty ?? M('empty');
      lost.hidden = true;
      return;
    }
    try {
      const r = moteur.appeler('admin.document', { ...args(current), texteSeul: true }, fonts).valeur;
      preview.textContent = r.texte;
      // Characters outside WinAnsi: fetch the shipped fonts once, then say what even they lack.
      if (r.perdus.length && !fonts.length) {
        const noms = moteur.appeler('admin.document.polices', args(current)).valeur.polices ?? [];
        Promise.all(noms.map(police)).then((fs) => {
          const ok = fs.filter(Boolean);
          if (ok.length) { fonts = ok; refresh(); }
        });
      }
      lost.textContent = r.perdus.length ? M('lost', { chars: r.perdus.join(' ') }) : '';
      lost.hidden = r.perdus.length === 0;
    } catch (e) {
      preview.textContent = '';
      problem.textContent = M('failed', { message: e?.message ?? String(e) });
      problem.hidden = false;
    }
  };
  return { node, refresh, preview, pdfBtn, copyBtn, lost };
}
