"""The game's texts in its six languages. A widget's authored text is its key
(English, upper case as drawn); the subtitle of a voice line is "sub_" + clip.

Language numbers are positions in LANGUAGES; 1 is English, the first-run
choice, and 5 is Arabic, which the game shapes right to left."""

from .voice_lines import VOICE_LINES

# (file name, LANG attribute)
LANGUAGES = [("spanish", "Español"), ("english", "English"), ("french", "Français"), ("german", "Deutsch"),
             ("portuguese", "Português"), ("arabic", "العربية")]

# key: (Spanish, English, French, German, Portuguese, Arabic)
UI_TEXTS = {
    # gameplay HUD and its panels
    "FIRE": ("FUEGO", "FIRE", "FEU", "FEUER", "FOGO", "إطلاق"),
    "ZOOM": ("ZOOM", "ZOOM", "ZOOM", "ZOOM", "ZOOM", "تكبير"),
    "SWAP": ("CAMBIAR", "SWAP", "CHANGER", "WECHSELN", "TROCAR", "تبديل"),
    "MISSION": ("MISIÓN", "MISSION", "MISSION", "MISSION", "MISSÃO", "المهمة"),
    "START": ("EMPEZAR", "START", "COMMENCER", "START", "INICIAR", "ابدأ"),
    "LEVEL": ("NIVEL", "LEVEL", "NIVEAU", "LEVEL", "NÍVEL", "المستوى"),
    "PAUSED": ("PAUSA", "PAUSED", "PAUSE", "PAUSE", "PAUSADO", "متوقف مؤقتًا"),
    "RESUME": ("CONTINUAR", "RESUME", "REPRENDRE", "WEITER", "CONTINUAR", "استئناف"),
    "RESTART": ("REINICIAR", "RESTART", "RECOMMENCER", "NEUSTART", "REINICIAR", "إعادة"),
    "HOME": ("INICIO", "HOME", "ACCUEIL", "MENÜ", "INÍCIO", "الرئيسية"),
    "NEXT": ("SIGUIENTE", "NEXT", "SUIVANT", "WEITER", "PRÓXIMO", "التالي"),
    "MISSION COMPLETE": ("MISIÓN CUMPLIDA", "MISSION COMPLETE", "MISSION ACCOMPLIE", "MISSION ERFÜLLT",
                         "MISSÃO CUMPRIDA", "اكتملت المهمة"),
    "MISSION FAILED": ("MISIÓN FALLIDA", "MISSION FAILED", "MISSION ÉCHOUÉE", "MISSION GESCHEITERT",
                       "MISSÃO FRACASSADA", "فشلت المهمة"),
    "KILLS": ("BAJAS", "KILLS", "ÉLIMINATIONS", "ABSCHÜSSE", "ABATES", "القتلى"),
    "HEADSHOTS": ("TIROS A LA CABEZA", "HEADSHOTS", "TIRS À LA TÊTE", "KOPFSCHÜSSE", "TIROS NA CABEÇA",
                  "طلقات الرأس"),
    "COINS": ("MONEDAS", "COINS", "PIÈCES", "MÜNZEN", "MOEDAS", "العملات"),
    "REWARD": ("RECOMPENSA", "REWARD", "RÉCOMPENSE", "BELOHNUNG", "RECOMPENSA", "المكافأة"),
    "AIR STRIKE": ("ATAQUE AÉREO", "AIR STRIKE", "FRAPPE AÉRIENNE", "LUFTSCHLAG", "ATAQUE AÉREO", "غارة جوية"),
    "MEDIC KIT": ("BOTIQUÍN", "MEDIC KIT", "TROUSSE DE SOINS", "MEDIKIT", "KIT MÉDICO", "حقيبة إسعاف"),
    "ARMOUR": ("BLINDAJE", "ARMOUR", "ARMURE", "PANZERUNG", "BLINDAGEM", "الدرع"),
    "LOADING...": ("CARGANDO...", "LOADING...", "CHARGEMENT...", "LADEN...", "CARREGANDO...", "جارٍ التحميل..."),
    # main menu, settings, language
    "PLAY": ("JUGAR", "PLAY", "JOUER", "SPIELEN", "JOGAR", "العب"),
    "SETTINGS": ("AJUSTES", "SETTINGS", "RÉGLAGES", "EINSTELLUNGEN", "CONFIGURAÇÕES", "الإعدادات"),
    "LANGUAGE": ("IDIOMA", "LANGUAGE", "LANGUE", "SPRACHE", "IDIOMA", "اللغة"),
    "SELECT LANGUAGE": ("ELIGE IDIOMA", "SELECT LANGUAGE", "CHOISIR LA LANGUE", "SPRACHE WÄHLEN",
                        "ESCOLHA O IDIOMA", "اختر اللغة"),
    "SOUND": ("SONIDO", "SOUND", "SON", "TON", "SOM", "الصوت"),
    "MUSIC": ("MÚSICA", "MUSIC", "MUSIQUE", "MUSIK", "MÚSICA", "الموسيقى"),
    "SUBTITLES": ("SUBTÍTULOS", "SUBTITLES", "SOUS-TITRES", "UNTERTITEL", "LEGENDAS", "الترجمة"),
    "SENSITIVITY": ("SENSIBILIDAD", "SENSITIVITY", "SENSIBILITÉ", "EMPFINDLICHKEIT", "SENSIBILIDADE", "الحساسية"),
    "VOLUME": ("VOLUMEN", "VOLUME", "VOLUME", "LAUTSTÄRKE", "VOLUME", "مستوى الصوت"),
    "YES": ("SÍ", "YES", "OUI", "JA", "SIM", "نعم"),
    "NO": ("NO", "NO", "NON", "NEIN", "NÃO", "لا"),
    "OK": ("ACEPTAR", "OK", "OK", "OK", "OK", "موافق"),
    "BACK": ("VOLVER", "BACK", "RETOUR", "ZURÜCK", "VOLTAR", "رجوع"),
    "CLOSE": ("CERRAR", "CLOSE", "FERMER", "SCHLIESSEN", "FECHAR", "إغلاق"),
    "EXIT": ("SALIR", "EXIT", "QUITTER", "BEENDEN", "SAIR", "خروج"),
    "DO YOU WANT TO EXIT?": ("¿QUIERES SALIR?", "DO YOU WANT TO EXIT?", "VOULEZ-VOUS QUITTER ?", "WILLST DU BEENDEN?",
                             "DESEJA SAIR?", "هل تريد الخروج؟"),
    "MORE GAMES": ("MÁS JUEGOS", "MORE GAMES", "PLUS DE JEUX", "MEHR SPIELE", "MAIS JOGOS", "المزيد من الألعاب"),
    "RATE US": ("VALÓRANOS", "RATE US", "NOTEZ-NOUS", "BEWERTE UNS", "AVALIE-NOS", "قيّمنا"),
    "SHARE": ("COMPARTIR", "SHARE", "PARTAGER", "TEILEN", "COMPARTILHAR", "مشاركة"),
    "REMOVE ADS": ("QUITAR ANUNCIOS", "REMOVE ADS", "SUPPRIMER LES PUBS", "WERBUNG ENTFERNEN", "REMOVER ANÚNCIOS",
                   "إزالة الإعلانات"),
    # levels, weapons, store
    "SELECT LEVEL": ("ELIGE NIVEL", "SELECT LEVEL", "CHOISIR LE NIVEAU", "LEVEL WÄHLEN", "ESCOLHA O NÍVEL",
                     "اختر المستوى"),
    "LOCKED": ("BLOQUEADO", "LOCKED", "VERROUILLÉ", "GESPERRT", "BLOQUEADO", "مقفل"),
    "WEAPONS": ("ARMAS", "WEAPONS", "ARMES", "WAFFEN", "ARMAS", "الأسلحة"),
    "SELECT WEAPON": ("ELIGE ARMA", "SELECT WEAPON", "CHOISIR UNE ARME", "WAFFE WÄHLEN", "ESCOLHA A ARMA",
                      "اختر السلاح"),
    "UPGRADE": ("MEJORAR", "UPGRADE", "AMÉLIORER", "VERBESSERN", "MELHORAR", "ترقية"),
    "DAMAGE": ("DAÑO", "DAMAGE", "DÉGÂTS", "SCHADEN", "DANO", "الضرر"),
    "RELOAD": ("RECARGA", "RELOAD", "RECHARGEMENT", "NACHLADEN", "RECARGA", "إعادة التعبئة"),
    "STABILITY": ("ESTABILIDAD", "STABILITY", "STABILITÉ", "STABILITÄT", "ESTABILIDADE", "الثبات"),
    "BUY": ("COMPRAR", "BUY", "ACHETER", "KAUFEN", "COMPRAR", "شراء"),
    "EQUIP": ("EQUIPAR", "EQUIP", "ÉQUIPER", "AUSRÜSTEN", "EQUIPAR", "تجهيز"),
    "STORE": ("TIENDA", "STORE", "BOUTIQUE", "SHOP", "LOJA", "المتجر"),
    "NOT ENOUGH COINS": ("MONEDAS INSUFICIENTES", "NOT ENOUGH COINS", "PIÈCES INSUFFISANTES", "NICHT GENUG MÜNZEN",
                         "MOEDAS INSUFICIENTES", "لا توجد عملات كافية"),
    "WATCH VIDEO": ("VER VÍDEO", "WATCH VIDEO", "VOIR LA VIDÉO", "VIDEO ANSEHEN", "ASSISTIR VÍDEO", "شاهد الفيديو"),
    "FREE COINS": ("MONEDAS GRATIS", "FREE COINS", "PIÈCES GRATUITES", "GRATIS-MÜNZEN", "MOEDAS GRÁTIS",
                   "عملات مجانية"),
}


def all_texts():
    """Every key with its six texts, subtitles included."""
    texts = dict(UI_TEXTS)
    for clip, line in VOICE_LINES.items():
        # voice_lines lists English first; the language order puts Spanish first.
        english, es, fr, de, pt, ar = line
        texts["sub_" + clip] = (es, english, fr, de, pt, ar)
    return texts
