unit MeaningMarkers;

{%MainUnit ../main.pas}

interface

uses
  Classes;

type
  TData = class(TDataModule)
  private
    Count{%H-}: Integer; {count of items}
    LongerName: string; {%H-}
    Other {%H-} : Integer;
    procedure Handle(Sender{%H-}: TObject);
  end;

{.$define TRACE}
{.$IFDEF TRACE}
const
  Trace{%H-} = True;
  Level = 2;
{.$ENDIF}

implementation

{%CLASSGROUP 'Vcl.Controls.TControl'}

{$R *.dfm}

{%REGION 'Helpers'}
procedure TData.Handle(Sender{%H-}: TObject);
var
  I{%H-}, J: Integer;
begin
  {%ToDo 'finish this'}
  I := 0;{%H-}
  J := 1; (*.$IFDEF CHECK*)
  {note}
end;
{%ENDREGION}

end.
