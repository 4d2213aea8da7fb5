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
    "TAP ZOOM TO AIM": ("TOCA ZOOM PARA APUNTAR", "TAP ZOOM TO AIM", "TOUCHE ZOOM POUR VISER", "TIPPE AUF ZOOM ZUM ZIELEN",
                        "TOQUE EM ZOOM PARA MIRAR", "اضغط تكبير للتصويب"),
    "ROCKETS": ("COHETES", "ROCKETS", "ROQUETTES", "RAKETEN", "FOGUETES", "الصواريخ"),
    "OUT OF ROCKETS": ("SIN COHETES", "OUT OF ROCKETS", "PLUS DE ROQUETTES", "KEINE RAKETEN MEHR", "SEM FOGUETES",
                       "نفدت الصواريخ"),
    "HEAD SHOT": ("TIRO A LA CABEZA", "HEAD SHOT", "TIR À LA TÊTE", "KOPFSCHUSS", "TIRO NA CABEÇA", "طلقة في الرأس"),
    "HEAD SHOTS": ("TIROS A LA CABEZA", "HEAD SHOTS", "TIRS À LA TÊTE", "KOPFSCHÜSSE", "TIROS NA CABEÇA",
                   "طلقات الرأس"),
    "ENEMIES KILLED": ("ENEMIGOS ABATIDOS", "ENEMIES KILLED", "ENNEMIS ÉLIMINÉS", "FEINDE ERLEDIGT",
                       "INIMIGOS ABATIDOS", "الأعداء المقتولون"),
    "AIR": ("AÉREO", "AIR", "AIR", "LUFT", "AÉREO", "جوي"),
    "MEDIC": ("MÉDICO", "MEDIC", "SOINS", "SANI", "MÉDICO", "إسعاف"),
    "AMMO": ("MUNICIÓN", "AMMO", "MUNITIONS", "MUNITION", "MUNIÇÃO", "الذخيرة"),
    "2X COINS (VIDEO)": ("MONEDAS X2 (VÍDEO)", "2X COINS (VIDEO)", "PIÈCES X2 (VIDÉO)", "MÜNZEN X2 (VIDEO)",
                         "MOEDAS X2 (VÍDEO)", "ضعف العملات (فيديو)"),
    "SHARE +100": ("COMPARTIR +100", "SHARE +100", "PARTAGER +100", "TEILEN +100", "COMPARTILHAR +100",
                   "شارك +100"),
    "GET ITEMS": ("CONSEGUIR OBJETOS", "GET ITEMS", "OBTENIR DES OBJETS", "AUSRÜSTUNG HOLEN", "OBTER ITENS",
                  "احصل على العتاد"),
    "COINS DOUBLED": ("MONEDAS DUPLICADAS", "COINS DOUBLED", "PIÈCES DOUBLÉES", "MÜNZEN VERDOPPELT",
                      "MOEDAS DOBRADAS", "تضاعفت العملات"),
    "THANKS FOR SHARING": ("GRACIAS POR COMPARTIR", "THANKS FOR SHARING", "MERCI DU PARTAGE", "DANKE FÜRS TEILEN",
                           "OBRIGADO POR COMPARTILHAR", "شكرًا على المشاركة"),
    "ENJOYING THE GAME?": ("¿TE GUSTA EL JUEGO?", "ENJOYING THE GAME?", "LE JEU VOUS PLAÎT ?", "GEFÄLLT DIR DAS SPIEL?",
                           "ESTÁ GOSTANDO DO JOGO?", "هل تستمتع باللعبة؟"),
    "Rate us 5 stars!": ("¡Danos 5 estrellas!", "Rate us 5 stars!", "Donnez-nous 5 étoiles !", "Gib uns 5 Sterne!",
                         "Dê-nos 5 estrelas!", "قيّمنا بخمس نجوم!"),
    "RATE": ("VALORAR", "RATE", "NOTER", "BEWERTEN", "AVALIAR", "قيّم"),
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
