unit MeaningCommentsNotMarkers;

{ %CLASSGROUP 'Vcl.Controls.TControl' }

interface

type
  TData = class
  private
    Count{ %H- }: Integer;
    Total { %H- } : Integer;
  end;

{ .$DEFINE TRACE }
(* .$R 'a.res' *)

implementation

{ %PROFILEPATH%\All Users }
(* %x *)
{ note }

end.
