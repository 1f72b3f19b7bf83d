UNIT MEANINGMARKERS;

{%MainUnit ../main.pas}

INTERFACE

USES
  CLASSES;

TYPE
  TDATA = CLASS(TDATAMODULE)
  PRIVATE
    COUNT{%H-}: Integer; { count of items }
    LONGERNAME: STRING; {%H-}
    OTHER {%H-} : Integer;
    PROCEDURE HANDLE(SENDER{%H-}: TOBJECT);
  END;

{.$define TRACE}
{.$IFDEF TRACE}
CONST
  TRACE{%H-} = TRUE;
  LEVEL = 2;
{.$ENDIF}

IMPLEMENTATION

{%CLASSGROUP 'Vcl.Controls.TControl'}

{$R *.dfm}

{%REGION 'Helpers'}
PROCEDURE TDATA.HANDLE(SENDER{%H-}: TOBJECT);
VAR
  I{%H-}, J: Integer;
BEGIN
  {%ToDo 'finish this'}
  I := 0;{%H-}
  J := 1; (*.$IFDEF CHECK*)
  { note }
END;
{%ENDREGION}

END.
