// The scene texts of the sample game in its twelve languages (English,
// French, Spanish, German, Italian, Japanese, Chinese, Korean, Russian,
// Dutch, Portuguese, Swedish): the things' names for the toolbar, the
// scenes' messages, the quiz and the help pages. "|" breaks a line.
#include <iterator>

#include "tools/sample/SampleScene.h"

namespace {

// Holds the scene texts in twelve languages and gives each one its number in the language files.
// SampleSceneTexts returns the texts of one language in SceneText order, and SampleSceneTextId
// turns a SceneText into the number that the level files store. The two agree only while a
// language file is put together as its own entries, then the menu texts, then this list.
// SampleSceneTutorialTexts uses the same numbers to fill the help pages' entries. Since the
// numbers are the same for each language, one level file serves all twelve.
constexpr u32 kLanguages = 12;
// Counted into FirstSceneText, so it must change together with the number of entries that stand
// before the menu texts. If it were one too low, each scene text id would point at the entry
// before the right one, and the game would show a neighbouring text instead of failing.
constexpr u32 kOwnEntries = 4;  // a language file starts with its name, Play, Options and Quit

// Ties a text's number to its translations, so that a row of kTexts carries its own place in the
// result. Rows can therefore be grouped by subject, or moved, without changing an id. The
// butterfly, for instance, may stand anywhere in the table and still be found under
// kTextButterfly.
struct Translated {
  // The index this row fills in the result of SampleSceneTexts, and the offset SampleSceneTextId
  // adds to the first scene text. It has to be below kSceneTextCount, because the assignment there
  // does not check the index.
  SceneText text;
  // The column is the language number, with English at 0, and the order is the same in each row. A
  // row with too many strings does not compile, but one with too few does: the columns left over
  // are null, and building a std::u16string from a null pointer is undefined. A new language
  // therefore needs a string in each row as well as a larger kLanguages. Two strings swapped
  // within a row would go unnoticed by the compiler and show up as a word in the wrong language.
  const char16_t* in[kLanguages];
};

// Some rows state facts that are set elsewhere, and have to be changed with them in all twelve
// columns. The start texts of the attic and the garden say twelve things, which is the number of
// kSampleHidden things in each scene. The gem text says four, the number of kSampleCollection
// things in scene A. kTextQuizRight names red, and scene B marks kTextAnswerRed as the right
// answer. kTextHelpMenubar packs five captions into one string, parted by "|", and each
// translation keeps the five in the same order.
const Translated kTexts[] = {
    {kTextKey, {u"Key", u"Clé", u"Llave", u"Schlüssel", u"Chiave", u"鍵", u"钥匙", u"열쇠", u"Ключ", u"Sleutel", u"Chave", u"Nyckel"}},
    {kTextTeacup, {u"Teacup", u"Tasse", u"Taza", u"Teetasse", u"Tazza", u"ティーカップ", u"茶杯", u"찻잔", u"Чашка", u"Theekopje", u"Chávena", u"Tekopp"}},
    {kTextApple, {u"Apple", u"Pomme", u"Manzana", u"Apfel", u"Mela", u"りんご", u"苹果", u"사과", u"Яблоко", u"Appel", u"Maçã", u"Äpple"}},
    {kTextBell, {u"Bell", u"Cloche", u"Campana", u"Glocke", u"Campana", u"鐘", u"铃铛", u"종", u"Колокольчик", u"Bel", u"Sino", u"Klocka"}},
    {kTextWatch, {u"Pocket watch", u"Montre", u"Reloj", u"Taschenuhr", u"Orologio", u"懐中時計", u"怀表", u"회중시계", u"Часы", u"Zakhorloge", u"Relógio", u"Fickur"}},
    {kTextUmbrella, {u"Umbrella", u"Parapluie", u"Paraguas", u"Regenschirm", u"Ombrello", u"傘", u"雨伞", u"우산", u"Зонт", u"Paraplu", u"Guarda-chuva", u"Paraply"}},
    {kTextFish, {u"Fish", u"Poisson", u"Pez", u"Fisch", u"Pesce", u"魚", u"鱼", u"물고기", u"Рыбка", u"Vis", u"Peixe", u"Fisk"}},
    {kTextMushroom, {u"Mushroom", u"Champignon", u"Seta", u"Pilz", u"Fungo", u"きのこ", u"蘑菇", u"버섯", u"Гриб", u"Paddenstoel", u"Cogumelo", u"Svamp"}},
    {kTextCandle, {u"Candle", u"Bougie", u"Vela", u"Kerze", u"Candela", u"ろうそく", u"蜡烛", u"양초", u"Свеча", u"Kaars", u"Vela", u"Ljus"}},
    {kTextMoon, {u"Moon", u"Lune", u"Luna", u"Mond", u"Luna", u"月", u"月亮", u"달", u"Луна", u"Maan", u"Lua", u"Måne"}},
    {kTextHeart, {u"Heart", u"Cœur", u"Corazón", u"Herz", u"Cuore", u"ハート", u"爱心", u"하트", u"Сердце", u"Hart", u"Coração", u"Hjärta"}},
    {kTextPencil, {u"Pencil", u"Crayon", u"Lápiz", u"Bleistift", u"Matita", u"鉛筆", u"铅笔", u"연필", u"Карандаш", u"Potlood", u"Lápis", u"Penna"}},
    {kTextRuby, {u"Ruby", u"Rubis", u"Rubí", u"Rubin", u"Rubino", u"ルビー", u"红宝石", u"루비", u"Рубин", u"Robijn", u"Rubi", u"Rubin"}},
    {kTextSapphire, {u"Sapphire", u"Saphir", u"Zafiro", u"Saphir", u"Zaffiro", u"サファイア", u"蓝宝石", u"사파이어", u"Сапфир", u"Saffier", u"Safira", u"Safir"}},
    {kTextEmerald, {u"Emerald", u"Émeraude", u"Esmeralda", u"Smaragd", u"Smeraldo", u"エメラルド", u"祖母绿", u"에메랄드", u"Изумруд", u"Smaragd", u"Esmeralda", u"Smaragd"}},
    {kTextTopaz, {u"Topaz", u"Topaze", u"Topacio", u"Topas", u"Topazio", u"トパーズ", u"黄玉", u"토파즈", u"Топаз", u"Topaas", u"Topázio", u"Topas"}},
    {kTextButterfly, {u"Butterfly", u"Papillon", u"Mariposa", u"Schmetterling", u"Farfalla", u"蝶", u"蝴蝶", u"나비", u"Бабочка", u"Vlinder", u"Borboleta", u"Fjäril"}},
    {kTextAnchor, {u"Anchor", u"Ancre", u"Ancla", u"Anker", u"Ancora", u"錨", u"锚", u"닻", u"Якорь", u"Anker", u"Âncora", u"Ankare"}},
    {kTextLeaf, {u"Leaf", u"Feuille", u"Hoja", u"Blatt", u"Foglia", u"葉っぱ", u"树叶", u"나뭇잎", u"Лист", u"Blad", u"Folha", u"Löv"}},
    {kTextLantern, {u"Lantern", u"Lanterne", u"Farol", u"Laterne", u"Lanterna", u"ランタン", u"灯笼", u"랜턴", u"Фонарь", u"Lantaarn", u"Lanterna", u"Lykta"}},
    {kTextHat, {u"Hat", u"Chapeau", u"Sombrero", u"Hut", u"Cappello", u"帽子", u"帽子", u"모자", u"Шляпа", u"Hoed", u"Chapéu", u"Hatt"}},
    {kTextBottle, {u"Bottle", u"Bouteille", u"Botella", u"Flasche", u"Bottiglia", u"瓶", u"瓶子", u"병", u"Бутылка", u"Fles", u"Garrafa", u"Flaska"}},
    {kTextFeather, {u"Feather", u"Plume", u"Pluma", u"Feder", u"Piuma", u"羽根", u"羽毛", u"깃털", u"Перо", u"Veer", u"Pena", u"Fjäder"}},
    {kTextRing, {u"Ring", u"Bague", u"Anillo", u"Ring", u"Anello", u"指輪", u"戒指", u"반지", u"Кольцо", u"Ring", u"Anel", u"Ring"}},
    {kTextSnail, {u"Snail", u"Escargot", u"Caracol", u"Schnecke", u"Lumaca", u"かたつむり", u"蜗牛", u"달팽이", u"Улитка", u"Slak", u"Caracol", u"Snigel"}},
    {kTextKite, {u"Kite", u"Cerf-volant", u"Cometa", u"Drachen", u"Aquilone", u"凧", u"风筝", u"연", u"Воздушный змей", u"Vlieger", u"Papagaio", u"Drake"}},
    {kTextShell, {u"Shell", u"Coquillage", u"Concha", u"Muschel", u"Conchiglia", u"貝殻", u"贝壳", u"조개껍데기", u"Ракушка", u"Schelp", u"Concha", u"Snäcka"}},
    {kTextCan, {u"Watering can", u"Arrosoir", u"Regadera", u"Gießkanne", u"Annaffiatoio", u"じょうろ", u"洒水壶", u"물뿌리개", u"Лейка", u"Gieter", u"Regador", u"Vattenkanna"}},

    {kTextAtticTitle, {u"The attic", u"Le grenier", u"El desván", u"Der Dachboden", u"La soffitta", u"屋根裏部屋", u"阁楼", u"다락방", u"Чердак", u"De zolder", u"O sótão", u"Vinden"}},
    {kTextAtticStart, {u"Twelve things hide in the attic.|Find them all!", u"Douze objets se cachent dans le grenier.|Trouvez-les tous !", u"Doce objetos se esconden en el desván.|¡Encuéntralos todos!", u"Zwölf Dinge verstecken sich auf dem Dachboden.|Finde sie alle!", u"Dodici oggetti si nascondono in soffitta.|Trovali tutti!", u"屋根裏に12個の物が隠れています。|全部見つけてください！", u"阁楼里藏着十二样东西。|把它们都找出来！", u"다락방에 열두 가지 물건이 숨어 있습니다.|모두 찾으세요!", u"На чердаке спрятаны двенадцать вещей.|Найдите их все!", u"Op de zolder liggen twaalf dingen verstopt.|Vind ze allemaal!", u"Doze objetos escondem-se no sótão.|Encontre-os todos!", u"Tolv saker gömmer sig på vinden.|Hitta dem alla!"}},
    {kTextGemsIntro, {u"Four gems are lost here.|Put them back in their case!", u"Quatre pierres précieuses sont perdues ici.|Remettez-les dans leur écrin !", u"Cuatro gemas se han perdido aquí.|¡Devuélvelas a su estuche!", u"Vier Edelsteine sind hier verloren.|Leg sie zurück in ihr Kästchen!", u"Quattro gemme sono perdute qui.|Rimettile nel loro scrigno!", u"宝石が4つなくなっています。|ケースに戻してください！", u"这里丢了四颗宝石。|把它们放回盒子里！", u"보석 네 개를 잃어버렸습니다.|상자에 다시 넣으세요!", u"Здесь потерялись четыре камня.|Верните их в шкатулку!", u"Hier zijn vier edelstenen zoek.|Leg ze terug in hun kistje!", u"Quatro pedras preciosas perderam-se aqui.|Devolva-as ao estojo!", u"Fyra ädelstenar har kommit bort.|Lägg tillbaka dem i skrinet!"}},
    {kTextGemInCase, {u"Back in the case!", u"De retour dans l'écrin !", u"¡De vuelta en el estuche!", u"Zurück im Kästchen!", u"Di nuovo nello scrigno!", u"ケースに戻りました！", u"放回盒子里了！", u"상자에 돌아왔습니다!", u"Снова в шкатулке!", u"Terug in het kistje!", u"De volta ao estojo!", u"Tillbaka i skrinet!"}},
    {kTextCaseFull, {u"The case is complete.|On to the garden!", u"L'écrin est complet.|En route pour le jardin !", u"El estuche está completo.|¡Vamos al jardín!", u"Das Kästchen ist vollständig.|Auf in den Garten!", u"Lo scrigno è completo.|Andiamo in giardino!", u"ケースがそろいました。|庭へ行きましょう！", u"盒子装满了。|去花园吧！", u"상자가 가득 찼습니다.|정원으로 가요!", u"Шкатулка полна.|Вперёд, в сад!", u"Het kistje is compleet.|Op naar de tuin!", u"O estojo está completo.|Vamos ao jardim!", u"Skrinet är fullt.|Vidare till trädgården!"}},
    {kTextGardenTitle, {u"The garden", u"Le jardin", u"El jardín", u"Der Garten", u"Il giardino", u"庭", u"花园", u"정원", u"Сад", u"De tuin", u"O jardim", u"Trädgården"}},
    {kTextGardenStart, {u"Evening falls on the garden.|Twelve things wait to be found.", u"Le soir tombe sur le jardin.|Douze objets attendent d'être trouvés.", u"Anochece en el jardín.|Doce objetos esperan a ser encontrados.", u"Der Abend senkt sich über den Garten.|Zwölf Dinge warten darauf, gefunden zu werden.", u"Scende la sera sul giardino.|Dodici oggetti aspettano di essere trovati.", u"庭に夕暮れが訪れます。|12個の物が見つけられるのを待っています。", u"花园里夜幕降临。|十二样东西等着你去发现。", u"정원에 저녁이 옵니다.|열두 가지 물건이 기다리고 있습니다.", u"В саду наступает вечер.|Двенадцать вещей ждут, когда их найдут.", u"De avond valt over de tuin.|Twaalf dingen wachten om gevonden te worden.", u"A noite cai sobre o jardim.|Doze objetos esperam ser encontrados.", u"Kvällen faller över trädgården.|Tolv saker väntar på att hittas."}},
    {kTextQuizIntro, {u"Well done! Now a question.", u"Bravo ! Maintenant, une question.", u"¡Bien hecho! Ahora una pregunta.", u"Gut gemacht! Jetzt eine Frage.", u"Bravo! Ora una domanda.", u"よくできました！では質問です。", u"做得好！现在回答一个问题。", u"잘했어요! 이제 질문입니다.", u"Отлично! А теперь вопрос.", u"Goed gedaan! Nu een vraag.", u"Muito bem! Agora uma pergunta.", u"Bra gjort! Nu en fråga."}},
    {kTextQuizQuestion, {u"What colour was the kite you found?", u"De quelle couleur était le cerf-volant que vous avez trouvé ?", u"¿De qué color era la cometa que encontraste?", u"Welche Farbe hatte der Drachen, den du gefunden hast?", u"Di che colore era l'aquilone che hai trovato?", u"見つけた凧は何色でしたか？", u"你找到的风筝是什么颜色的？", u"찾은 연은 무슨 색이었나요?", u"Какого цвета был найденный воздушный змей?", u"Welke kleur had de vlieger die je vond?", u"De que cor era o papagaio que encontrou?", u"Vilken färg hade draken du hittade?"}},
    {kTextAnswerRed, {u"Red", u"Rouge", u"Rojo", u"Rot", u"Rosso", u"赤", u"红色", u"빨간색", u"Красный", u"Rood", u"Vermelho", u"Röd"}},
    {kTextAnswerBlue, {u"Blue", u"Bleu", u"Azul", u"Blau", u"Blu", u"青", u"蓝色", u"파란색", u"Синий", u"Blauw", u"Azul", u"Blå"}},
    {kTextAnswerGreen, {u"Green", u"Vert", u"Verde", u"Grün", u"Verde", u"緑", u"绿色", u"초록색", u"Зелёный", u"Groen", u"Verde", u"Grön"}},
    {kTextAnswerYellow, {u"Yellow", u"Jaune", u"Amarillo", u"Gelb", u"Giallo", u"黄色", u"黄色", u"노란색", u"Жёлтый", u"Geel", u"Amarelo", u"Gul"}},
    {kTextQuizRight, {u"Right: the kite was red!", u"Exact : le cerf-volant était rouge !", u"¡Correcto: la cometa era roja!", u"Richtig: Der Drachen war rot!", u"Esatto: l'aquilone era rosso!", u"正解：凧は赤でした！", u"答对了：风筝是红色的！", u"정답: 연은 빨간색이었어요!", u"Верно: змей был красный!", u"Juist: de vlieger was rood!", u"Certo: o papagaio era vermelho!", u"Rätt: draken var röd!"}},
    {kTextQuizWrong, {u"Not quite. Look again and choose another answer.", u"Pas tout à fait. Regardez encore et choisissez une autre réponse.", u"No exactamente. Mira otra vez y elige otra respuesta.", u"Nicht ganz. Schau noch einmal und wähle eine andere Antwort.", u"Non proprio. Guarda ancora e scegli un'altra risposta.", u"ちがいます。もう一度よく見て別の答えを選んでください。", u"不太对。再看看，选另一个答案。", u"아니에요. 다시 보고 다른 답을 고르세요.", u"Не совсем. Посмотрите ещё раз и выберите другой ответ.", u"Niet helemaal. Kijk nog eens en kies een ander antwoord.", u"Não exatamente. Veja outra vez e escolha outra resposta.", u"Inte riktigt. Titta igen och välj ett annat svar."}},

    {kTextHelpWelcome, {u"Welcome! Search the scene for the things named below and click each one you find.", u"Bienvenue ! Cherchez dans la scène les objets nommés en bas et cliquez sur chacun.", u"¡Bienvenido! Busca en la escena los objetos nombrados abajo y haz clic en cada uno.", u"Willkommen! Suche in der Szene die unten genannten Dinge und klicke jedes an.", u"Benvenuto! Cerca nella scena gli oggetti elencati in basso e fai clic su ognuno.", u"ようこそ！下に書かれた物をシーンの中から探してクリックしてください。", u"欢迎！在场景中寻找下方列出的物品，找到后点击它。", u"환영합니다! 아래에 적힌 물건을 장면에서 찾아 클릭하세요.", u"Добро пожаловать! Найдите в сцене вещи из списка внизу и щёлкните по каждой.", u"Welkom! Zoek in de scène de dingen die onderaan staan en klik op elk ervan.", u"Bem-vindo! Procure na cena os objetos indicados em baixo e clique em cada um.", u"Välkommen! Leta i scenen efter sakerna som står nedan och klicka på var och en."}},
    {kTextHelpBand, {u"Things to find", u"Objets à trouver", u"Objetos por encontrar", u"Gesuchte Dinge", u"Oggetti da trovare", u"探す物", u"要找的物品", u"찾을 물건", u"Что найти", u"Te vinden", u"Objetos a encontrar", u"Saker att hitta"}},
    {kTextHelpList, {u"The list shows what is left to find. Drag it to see the rest.", u"La liste montre ce qu'il reste à trouver. Faites-la glisser pour voir la suite.", u"La lista muestra lo que falta. Arrástrala para ver el resto.", u"Die Liste zeigt, was noch fehlt. Zieh sie, um den Rest zu sehen.", u"L'elenco mostra cosa resta da trovare. Trascinalo per vedere il resto.", u"リストには残りの物が表示されます。ドラッグすると続きが見えます。", u"列表显示还剩哪些物品。拖动它可以看到其余的。", u"목록에 남은 물건이 보입니다. 끌어서 나머지를 보세요.", u"Список показывает, что осталось найти. Потяните его, чтобы увидеть остальное.", u"De lijst toont wat er nog te vinden is. Sleep hem om de rest te zien.", u"A lista mostra o que falta encontrar. Arraste-a para ver o resto.", u"Listan visar vad som återstår. Dra i den för att se resten."}},
    {kTextHelpSway, {u"Some scenes sway when they open: watch the layers move.", u"Certaines scènes oscillent à l'ouverture : regardez les plans bouger.", u"Algunas escenas se balancean al abrirse: mira moverse las capas.", u"Manche Szenen schwingen beim Öffnen: Sieh, wie sich die Ebenen bewegen.", u"Alcune scene oscillano all'apertura: guarda muoversi i livelli.", u"開くときに揺れるシーンがあります。層の動きを見てください。", u"有些场景打开时会摇摆：看各层移动。", u"어떤 장면은 열릴 때 흔들립니다. 층이 움직이는 것을 보세요.", u"Некоторые сцены покачиваются при открытии: следите за слоями.", u"Sommige scènes wiegen bij het openen: kijk hoe de lagen bewegen.", u"Algumas cenas balançam ao abrir: veja as camadas mexerem-se.", u"Vissa scener gungar när de öppnas: se lagren röra sig."}},
    {kTextHelpLight, {u"In the dark, move the light to search.", u"Dans le noir, déplacez la lumière pour chercher.", u"En la oscuridad, mueve la luz para buscar.", u"Im Dunkeln bewegst du das Licht, um zu suchen.", u"Al buio, muovi la luce per cercare.", u"暗いときは明かりを動かして探してください。", u"在黑暗中，移动灯光来寻找。", u"어두울 때는 불빛을 움직여 찾으세요.", u"В темноте двигайте свет, чтобы искать.", u"In het donker beweeg je het licht om te zoeken.", u"No escuro, mova a luz para procurar.", u"I mörkret flyttar du ljuset för att leta."}},
    {kTextHelpMenubar, {u"Show the objective|No objective now|Zoom in and out|No zoom here|Pause the game", u"Voir l'objectif|Pas d'objectif|Zoomer|Pas de zoom ici|Mettre en pause", u"Ver el objetivo|Sin objetivo|Acercar y alejar|Sin zoom aquí|Pausar el juego", u"Ziel zeigen|Kein Ziel|Zoomen|Kein Zoom hier|Spiel anhalten", u"Mostra l'obiettivo|Nessun obiettivo|Ingrandisci|Niente zoom qui|Metti in pausa", u"目標を見る|目標なし|ズーム|ここではズームなし|一時停止", u"查看目标|暂无目标|缩放|此处不能缩放|暂停游戏", u"목표 보기|목표 없음|확대/축소|여기선 확대 불가|일시 정지", u"Показать цель|Цели нет|Масштаб|Здесь без масштаба|Пауза", u"Doel tonen|Geen doel|In- en uitzoomen|Hier geen zoom|Spel pauzeren", u"Ver o objetivo|Sem objetivo|Ampliar|Sem zoom aqui|Pausar o jogo", u"Visa målet|Inget mål|Zooma|Ingen zoom här|Pausa spelet"}},
    {kTextHelpCase, {u"Collected things fly into the case at the side. Fill it to complete it.", u"Les objets ramassés s'envolent dans l'écrin sur le côté. Remplissez-le.", u"Los objetos recogidos vuelan al estuche del lado. Llénalo.", u"Gesammelte Dinge fliegen in das Kästchen am Rand. Fülle es ganz.", u"Gli oggetti raccolti volano nello scrigno a lato. Riempilo.", u"集めた物は横のケースに飛んでいきます。いっぱいにしましょう。", u"收集的物品会飞进旁边的盒子。把它装满。", u"모은 물건은 옆의 상자로 날아갑니다. 가득 채우세요.", u"Собранные вещи летят в шкатулку сбоку. Заполните её.", u"Verzamelde dingen vliegen in het kistje opzij. Vul het helemaal.", u"Os objetos recolhidos voam para o estojo ao lado. Encha-o.", u"Insamlade saker flyger in i skrinet vid sidan. Fyll det."}},
    {kTextHelpCarry, {u"Carry the thing you picked up to the place where it belongs.", u"Portez l'objet ramassé à l'endroit où il doit aller.", u"Lleva el objeto que recogiste a su lugar.", u"Bring das aufgehobene Ding an seinen Platz.", u"Porta l'oggetto raccolto al suo posto.", u"拾った物をあるべき場所へ運んでください。", u"把捡起的物品放到它该在的地方。", u"주운 물건을 제자리로 옮기세요.", u"Отнесите поднятую вещь на её место.", u"Breng het opgepakte ding naar zijn plek.", u"Leve o objeto apanhado para o seu lugar.", u"Bär saken du tog upp till dess plats."}},
    {kTextHelpTimed, {u"Against the clock: find everything before the time runs out.", u"Contre la montre : trouvez tout avant la fin du temps.", u"Contra reloj: encuéntralo todo antes de que acabe el tiempo.", u"Gegen die Uhr: Finde alles, bevor die Zeit abläuft.", u"Contro il tempo: trova tutto prima che scada.", u"時間との勝負：時間切れの前に全部見つけてください。", u"计时模式：在时间用完前找到全部物品。", u"시간 제한: 시간이 끝나기 전에 모두 찾으세요.", u"На время: найдите всё, пока не истекло время.", u"Tegen de klok: vind alles voordat de tijd om is.", u"Contra o relógio: encontre tudo antes que o tempo acabe.", u"Mot klockan: hitta allt innan tiden är slut."}},
    {kTextHelpAbuse, {u"Do not click at random: too many wrong clicks blur the scene for a moment.", u"Ne cliquez pas au hasard : trop d'erreurs brouillent la scène un instant.", u"No hagas clic al azar: demasiados errores nublan la escena un momento.", u"Klicke nicht wahllos: Zu viele Fehlklicks trüben die Szene kurz.", u"Non cliccare a caso: troppi errori offuscano la scena per un attimo.", u"むやみにクリックしないでください。間違いが多いと画面が少しぼやけます。", u"不要乱点：错误点击太多，画面会模糊一会儿。", u"아무 데나 클릭하지 마세요. 잘못 누르면 장면이 잠시 흐려집니다.", u"Не щёлкайте наугад: после частых промахов сцена ненадолго мутнеет.", u"Klik niet zomaar: te veel foute klikken maken de scène even wazig.", u"Não clique ao acaso: demasiados erros turvam a cena por um momento.", u"Klicka inte på måfå: för många felklick gör scenen suddig en stund."}},
    {kTextHelpRecharge, {u"The hint fills up again over time.", u"L'indice se recharge avec le temps.", u"La pista se recarga con el tiempo.", u"Der Hinweis lädt sich mit der Zeit wieder auf.", u"L'aiuto si ricarica col tempo.", u"ヒントは時間がたつとたまります。", u"提示会随时间重新充满。", u"힌트는 시간이 지나면 다시 찹니다.", u"Подсказка со временем восстанавливается.", u"De hint laadt na verloop van tijd weer op.", u"A dica recarrega com o tempo.", u"Ledtråden laddas upp igen med tiden."}},
    {kTextHelpHint, {u"When the hint is ready, click it to see where a thing is hiding.", u"Quand l'indice est prêt, cliquez dessus pour voir où se cache un objet.", u"Cuando la pista esté lista, haz clic para ver dónde se esconde un objeto.", u"Ist der Hinweis bereit, klicke ihn an, um ein Versteck zu sehen.", u"Quando l'aiuto è pronto, cliccalo per vedere dove si nasconde un oggetto.", u"ヒントがたまったらクリックすると、物の隠れ場所がわかります。", u"提示充满后点击它，就能看到物品藏在哪里。", u"힌트가 준비되면 클릭해서 물건이 숨은 곳을 보세요.", u"Когда подсказка готова, щёлкните по ней, чтобы увидеть, где вещь.", u"Is de hint klaar, klik er dan op om te zien waar iets verstopt is.", u"Quando a dica estiver pronta, clique para ver onde se esconde um objeto.", u"När ledtråden är redo, klicka på den för att se var en sak gömmer sig."}},
    {kTextHelpStars, {u"Stars hide in the scenes.|Click one to earn a hint.", u"Des étoiles se cachent dans les scènes.|Cliquez-en une pour gagner un indice.", u"Hay estrellas escondidas en las escenas.|Haz clic en una para ganar una pista.", u"In den Szenen verstecken sich Sterne.|Klicke einen an, um einen Hinweis zu bekommen.", u"Nelle scene si nascondono delle stelle.|Cliccane una per avere un aiuto.", u"シーンには星が隠れています。|クリックするとヒントがもらえます。", u"场景中藏着星星。|点击一颗可获得一次提示。", u"장면에 별이 숨어 있습니다.|클릭하면 힌트를 얻습니다.", u"В сценах спрятаны звёзды.|Щёлкните по звезде, чтобы получить подсказку.", u"In de scènes verstoppen zich sterren.|Klik er een aan voor een hint.", u"Há estrelas escondidas nas cenas.|Clique numa para ganhar uma dica.", u"Stjärnor gömmer sig i scenerna.|Klicka på en för att få en ledtråd."}},
    {kTextHelpLuck, {u"Good luck!", u"Bonne chance !", u"¡Buena suerte!", u"Viel Glück!", u"Buona fortuna!", u"がんばってください！", u"祝你好运！", u"행운을 빌어요!", u"Удачи!", u"Veel succes!", u"Boa sorte!", u"Lycka till!"}},
};

// The first scene text comes after a language file's own entries and its
// menu texts, whose number does not depend on the language.
i32 FirstSceneText() {
  // The menu texts are built here only to be counted, so twelve empty strings do as their second
  // argument and language 0 stands for all languages. Being a local static, the number is worked
  // out on the first call and kept, which spares building the whole menu list for each id asked
  // for. With 40 menu texts, for example, the first scene text would be number 44. Adding a menu
  // text moves each scene text up by one, so level files written before that must be written again
  // along with the language files.
  static const i32 first = static_cast<i32>(kOwnEntries + SampleMenuTexts(0, std::vector<std::u16string>(kLanguages)).size());
  return first;
}

}  // namespace

// Gives one language's scene texts as a list indexed by SceneText, ready to follow the menu texts
// in that language's file. The position in the list is what counts: entry n of the result must end
// up as entry FirstSceneText() + n of the file, because SampleSceneTextId computes the number that
// way without looking at the list.
std::vector<std::u16string> SampleSceneTexts(u32 language) {
  // The list starts at its full length with empty strings, so its size is the same for each
  // language and does not depend on the number of rows in kTexts. A SceneText that has no row
  // keeps its empty string. It still takes up its place, and the texts after it keep their ids;
  // with a list grown by push_back instead, a single forgotten row would shift all the later ones.
  std::vector<std::u16string> out(kSceneTextCount);
  // A language number of 12 or more falls back to column 0, English, instead of reading past the
  // row; language 3 takes the German column, while 12 and 200 both give English. The row is placed
  // by its own number and not by its position in the table. If two rows had the same number, the
  // later one would replace the earlier without any message.
  for (const Translated& t : kTexts) out[t.text] = t.in[language < kLanguages ? language : 0];
  return out;
}

// Adds the offset and checks nothing, so callers have to sort out "no text" first. A scene marks
// that with -1, which as a u32 would become a huge number and not a missing text. That is why Text
// in SampleSceneLevel.cpp and the quiz check in SampleSceneCheck.cpp test for a negative value
// before they call this. No language is asked for, since the result is the same for each. If the
// first scene text were number 44, SceneText 0 would get 44 and SceneText 5 would get 49.
i32 SampleSceneTextId(u32 text) { return FirstSceneText() + static_cast<i32>(text); }

// The scene's help pages read entries 2 to 7 and 9 to 17.
void SampleSceneTutorialTexts(i32 (&entries)[50]) {
  // Pairs each help entry with its text: fifteen entries for fourteen texts, because entries 5 and
  // 6 both show the text about swaying scenes. Entry 8 is left out, so the numbers are written
  // down in the table instead of being counted up from 2; a plain loop over consecutive entries
  // would put the menu bar text in entry 8 and move all the later pages down by one.
  const struct {
    // The index into the caller's array of 50, so it has to stay from 0 to 49. The parameter's
    // type fixes the length of the array, but nothing checks this index when it is used.
    u32 entry;
    // The number within the scene texts, not yet the number in the language file; the loop below
    // converts it, so a file number entered here would have the offset added twice.
    SceneText text;
  } pages[] = {
      {2, kTextHelpWelcome}, {3, kTextHelpBand},    {4, kTextHelpList},     {5, kTextHelpSway},
      {6, kTextHelpSway},    {7, kTextHelpLight},   {9, kTextHelpMenubar},  {10, kTextHelpCase},
      {11, kTextHelpCarry},  {12, kTextHelpTimed},  {13, kTextHelpAbuse},   {14, kTextHelpRecharge},
      {15, kTextHelpHint},   {16, kTextHelpStars},  {17, kTextHelpLuck},
  };
  // Only the listed entries are written. Entries 0, 1, 8 and 18 to 49 keep what the caller put
  // there, so the caller has to set them itself, before or after this call. Anything it stored
  // earlier in entries 2 to 7 or 9 to 17 is replaced. The stored values are language file numbers,
  // valid for each of the twelve languages, so one call is enough for all of them.
  for (const auto& p : pages) entries[p.entry] = SampleSceneTextId(p.text);
}
